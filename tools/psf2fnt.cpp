// Makes a glyph file that the editor reads beside its executable: 256 glyphs of 8 pixels
// by N rows in code page 437 order, the glyph bytes alone (no header), from PSF1 console
// fonts. Gzip-compressed input is read as well as plain input.
//
//   psf2fnt [--height N] SOURCE... OUTPUT.fnt        (N is 16 unless given)
//
// A SOURCE is FONT.psf[.gz] or FONT.psf[.gz]=MAP.sfm[.gz]. Each code's glyph is found by
// the Unicode character it shows, in the first source that holds that character: a source
// knows its glyphs' characters from its MAP when one is given (a screen-font map, as
// console-data ships them: "0x41 U+0041 U+00C0" lines), else from the font's own Unicode
// table, else it is taken to be in code page 437 order already. Where a glyph lists
// several characters, the first is what it shows and the rest stand-ins: a character is
// taken where it comes earliest in a glyph's list. Code 0 shows nothing unless a source
// lists U+0000.
//
// On any fault (a font that does not fit, a code that no source holds) the tool prints why,
// exits non-zero and leaves no output file behind.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/code_page_437.h"

namespace {

constexpr unsigned char kMagic0 = 0x36;
constexpr unsigned char kMagic1 = 0x04;
constexpr unsigned char kMode512 = 0x01;
constexpr unsigned char kModeHasTable = 0x02 | 0x04;
constexpr std::uint16_t kSequence = 0xFFFE;
constexpr std::uint16_t kGlyphEnd = 0xFFFF;
constexpr int kCodes = 256;

using Bytes = std::vector<unsigned char>;

// Why the run failed; the first fault found is the one said.
std::string g_error;

bool Fail(const std::string& why) {
  if (g_error.empty()) g_error = why;
  return false;
}

bool ReadAll(const std::string& path, Bytes& out) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return Fail("cannot open " + path + ": " + std::strerror(errno));
  unsigned char chunk[8192];
  for (;;) {
    const int n = gzread(in, chunk, sizeof chunk);
    if (n < 0) {
      int code = 0;
      const std::string why = gzerror(in, &code);
      gzclose(in);
      return Fail("cannot read " + path + ": " + why);
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  gzclose(in);
  return true;
}

// Where each character stands in one font: its glyph and its place in that glyph's list
// (0: what the glyph shows).
using Places = std::map<char32_t, std::pair<int, int>>;

void Place(Places& places, char32_t c, int glyph, int rank) {
  const auto it = places.find(c);
  if (it == places.end() || rank < it->second.second) places[c] = {glyph, rank};
}

// A screen-font map: each line a glyph position and the characters it shows.
bool ReadMap(const std::string& path, int glyphs, Places& places) {
  Bytes bytes;
  if (!ReadAll(path, bytes)) return false;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string position;
    if (!(words >> position)) continue;
    char* end = nullptr;
    const long glyph = std::strtol(position.c_str(), &end, 0);
    if (*end != '\0' || glyph < 0 || glyph >= glyphs)
      return Fail(path + " line " + std::to_string(number) + ": " + position + " is no glyph of the font");
    std::string word;
    for (int rank = 0; words >> word; ++rank) {
      if (word.size() < 3 || word.compare(0, 2, "U+") != 0)
        return Fail(path + " line " + std::to_string(number) + ": " + word + " is not a U+ character");
      Place(places, static_cast<char32_t>(std::strtoul(word.c_str() + 2, nullptr, 16)), static_cast<int>(glyph), rank);
    }
  }
  return true;
}

// The Unicode table after a PSF1 font's glyphs: for each glyph, 16-bit characters up to
// 0xFFFF; a 0xFFFE starts sequences of combining characters, which are no single glyph.
bool ReadTable(const Bytes& data, std::size_t at, int glyphs, const std::string& path, Places& places) {
  for (int glyph = 0; glyph < glyphs; ++glyph) {
    bool sequence = false;
    for (int rank = 0;; ++rank) {
      if (at + 2 > data.size()) return Fail(path + ": its Unicode table is cut short");
      const auto c = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (c == kGlyphEnd) break;
      if (c == kSequence) sequence = true;
      if (!sequence) Place(places, c, glyph, rank);
    }
  }
  return true;
}

struct Source {
  std::string path;
  int height = 0;
  Bytes glyphs;  // height bytes a glyph
  Places places;
};

// argument: FONT, or FONT=MAP to take the code of each glyph from a map.
bool ReadSource(const std::string& argument, int height, Source& source) {
  const std::size_t eq = argument.find('=');
  source.path = argument.substr(0, eq);
  const std::string& path = source.path;
  Bytes data;
  if (!ReadAll(path, data)) return false;
  if (data.size() < 4 || data[0] != kMagic0 || data[1] != kMagic1) return Fail(path + " is not a PSF1 font");
  const int glyphs = (data[2] & kMode512) ? 512 : 256;
  if (data[3] != height)
    return Fail(path + " has glyphs " + std::to_string(data[3]) + " pixels high; 8 x " + std::to_string(height) +
         " glyphs are needed");
  const std::size_t glyphBytes = static_cast<std::size_t>(glyphs) * static_cast<std::size_t>(height);
  if (data.size() < 4 + glyphBytes)
    return Fail(path + " is truncated: fewer than " + std::to_string(glyphs) + " glyphs follow the header");
  source.glyphs.assign(data.begin() + 4, data.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
  if (eq != std::string::npos) return ReadMap(argument.substr(eq + 1), glyphs, source.places);
  if (data[2] & kModeHasTable) return ReadTable(data, 4 + glyphBytes, glyphs, path, source.places);
  if (glyphs != kCodes) return Fail(path + " has 512 glyphs and no Unicode table or map to tell which is which");
  for (int code = 0; code < kCodes; ++code) Place(source.places, Cp437ToUnicode(code), code, 0);
  return true;
}

bool Build(const std::vector<Source>& sources, int height, Bytes& out) {
  out.assign(static_cast<std::size_t>(kCodes) * static_cast<std::size_t>(height), 0);
  std::string missing;
  for (int code = 0; code < kCodes; ++code) {
    const char32_t c = Cp437ToUnicode(code);
    bool found = false;
    for (const Source& source : sources) {
      const auto it = source.places.find(c);
      if (it == source.places.end()) continue;
      const auto from = source.glyphs.begin() + static_cast<std::ptrdiff_t>(it->second.first) * height;
      std::copy(from, from + height, out.begin() + static_cast<std::ptrdiff_t>(code) * height);
      found = true;
      break;
    }
    if (!found && code != 0) {
      char name[32];
      std::snprintf(name, sizeof name, " 0x%02X (U+%04X)", code, static_cast<unsigned>(c));
      missing += name;
    }
  }
  if (!missing.empty()) return Fail("no source holds the glyph of code" + missing);
  return true;
}

bool Write(const std::string& outPath, const Bytes& bytes) {
  // Written beside the target and renamed, so a failed run never leaves a partial file.
  const std::string tmpPath = outPath + ".tmp";
  FILE* out = std::fopen(tmpPath.c_str(), "wb");
  if (!out) return Fail("cannot create " + tmpPath + ": " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = (std::fclose(out) == 0) && ok;
  if (!ok || std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(tmpPath.c_str());
    return Fail("cannot write " + outPath + ": " + why);
  }
  return true;
}

bool Run(std::vector<std::string> args) {
  int height = 16;
  if (args.size() >= 2 && args[0] == "--height") {
    char* end = nullptr;
    const long asked = std::strtol(args[1].c_str(), &end, 10);
    if (*end != '\0' || asked < 1 || asked > 32) return Fail("--height takes 1 to 32 pixel rows");
    height = static_cast<int>(asked);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return Fail("usage: psf2fnt [--height N] SOURCE.psf[.gz][=MAP.sfm[.gz]]... OUTPUT.fnt");
  std::vector<Source> sources(args.size() - 1);
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (!ReadSource(args[i], height, sources[i])) return false;
  Bytes glyphs;
  return Build(sources, height, glyphs) && Write(args.back(), glyphs);
}

}  // namespace

int main(int argc, char** argv) {
  if (Run(std::vector<std::string>(argv + 1, argv + argc))) return 0;
  std::fprintf(stderr, "psf2fnt: %s\n", g_error.c_str());
  return 1;
}
