// Turns a PSF1 console font of 256 glyphs, 8 x 16 pixels, into the 4096-byte glyph file
// that the editor reads beside its executable: the glyph bytes alone, without the header
// or the Unicode table. Gzip-compressed input is read as well as plain input.
//
//   psf2fnt INPUT.psf[.gz] OUTPUT.fnt
//
// On any fault the tool prints why, exits non-zero and leaves no output file behind.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kMagic0 = 0x36;
constexpr unsigned char kMagic1 = 0x04;
constexpr unsigned char kMode512 = 0x01;
constexpr int kGlyphs = 256;
constexpr int kRowsPerGlyph = 16;
constexpr int kGlyphBytes = kGlyphs * kRowsPerGlyph;

int fail(const std::string& message) {
  std::fprintf(stderr, "psf2fnt: %s\n", message.c_str());
  return 1;
}

bool readAll(const char* path, std::vector<unsigned char>& out, std::string& error) {
  gzFile in = gzopen(path, "rb");
  if (!in) {
    error = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char chunk[8192];
  for (;;) {
    int n = gzread(in, chunk, sizeof chunk);
    if (n < 0) {
      int code = 0;
      error = std::string("cannot read ") + path + ": " + gzerror(in, &code);
      gzclose(in);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  gzclose(in);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: psf2fnt INPUT.psf[.gz] OUTPUT.fnt");
  const char* inPath = argv[1];
  const std::string outPath = argv[2];

  std::vector<unsigned char> data;
  std::string error;
  if (!readAll(inPath, data, error)) return fail(error);

  if (data.size() < 4 || data[0] != kMagic0 || data[1] != kMagic1)
    return fail(std::string(inPath) + " is not a PSF1 font");
  if (data[2] & kMode512)
    return fail(std::string(inPath) + " has 512 glyphs; a 256-glyph font is needed");
  if (data[3] != kRowsPerGlyph)
    return fail(std::string(inPath) + " has glyphs " + std::to_string(data[3]) +
                " pixels high; 8 x 16 glyphs are needed");
  if (data.size() < 4 + static_cast<size_t>(kGlyphBytes))
    return fail(std::string(inPath) + " is truncated: fewer than 256 glyphs follow the header");

  // Write beside the target and rename, so a failed run never leaves a partial file.
  const std::string tmpPath = outPath + ".tmp";
  FILE* out = std::fopen(tmpPath.c_str(), "wb");
  if (!out) return fail("cannot create " + tmpPath + ": " + std::strerror(errno));
  bool ok = std::fwrite(data.data() + 4, 1, kGlyphBytes, out) == static_cast<size_t>(kGlyphBytes);
  ok = (std::fclose(out) == 0) && ok;
  if (!ok || std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    std::remove(tmpPath.c_str());
    return fail("cannot write " + outPath + ": " + std::strerror(errno));
  }
  return 0;
}
