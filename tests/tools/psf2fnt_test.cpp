// The font converter, run as the build runs it, on small fonts made here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/code_page_437.h"
#include "support/read_whole_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PSF1 font: magic, mode, glyph height, then the glyph bytes.
Bytes Psf1(std::uint8_t mode, std::uint8_t height, std::size_t glyphBytes) {
  Bytes b = {0x36, 0x04, mode, height};
  // The cast keeps the low byte, so i = 20 gives 260 - 256 = 4. The bytes repeat only after 256 of
  // them, which makes shifted output differ from the expected glyphs.
  for (std::size_t i = 0; i < glyphBytes; ++i) b.push_back(static_cast<std::uint8_t>(i * 13));
  return b;
}

class Psf2FntTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorvel-psf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Stores the same bytes plain or gzip-compressed, so one font can be put to the converter in
  // both forms. An existing file of that name is overwritten.
  std::string Write(const std::string& name, const Bytes& bytes, bool gzipped) {
    const std::string path = (dir / name).string();
    if (gzipped) {
      gzFile out = gzopen(path.c_str(), "wb");
      EXPECT_NE(out, nullptr);
      EXPECT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
                static_cast<int>(bytes.size()));
      gzclose(out);
    } else {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
  }

  // Runs the converter and gives its exit status (-1 if it did not end on its own).
  int Run(const std::string& in, const std::string& out) { return Run({in, out}); }
  int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(PSF2FNT_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      int devNull = ::open("/dev/null", O_WRONLY);
      if (devNull >= 0) ::dup2(devNull, 2);
      ::execv(PSF2FNT_PATH, argv.data());
      ::_exit(127);
    }
    if (pid < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

struct BadFont {
  const char* name;
  Bytes bytes;
};

// Each case breaks one requirement: the signature, the glyph count, the height of 16, or the
// amount of data. The truncated font has 4000 bytes where 256 glyphs of 16 lines need 4096.
TEST_F(Psf2FntTest, RefusesUnfitFontsAndLeavesNoOutput) {
  const std::vector<BadFont> cases = {
      {"not a font", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"512 glyphs", Psf1(0x01, 16, 512 * 16)},
      {"8 pixels high", Psf1(0x00, 8, 256 * 8)},
      {"truncated", Psf1(0x00, 16, 4000)},
      {"header only", Psf1(0x00, 16, 0)},
  };
  for (const auto& c : cases) {
    for (bool gzipped : {false, true}) {
      const std::string in = Write("in.psf", c.bytes, gzipped);
      const std::string out = (dir / "font.fnt").string();
      EXPECT_NE(Run(in, out), 0) << c.name << (gzipped ? " (gzip)" : "");
      EXPECT_FALSE(fs::exists(out)) << c.name;
      // Neither the result nor a file with .tmp added to its name may be left behind after a
      // refusal.
      EXPECT_FALSE(fs::exists(out + ".tmp")) << c.name;
    }
  }
  EXPECT_NE(Run((dir / "missing.psf").string(), (dir / "font.fnt").string()), 0);
}

TEST_F(Psf2FntTest, ConvertsA256GlyphFontToItsGlyphBytes) {
  // A Unicode table after the glyphs is left out of the result.
  Bytes font = Psf1(0x00, 16, 4096);
  font.insert(font.end(), {0x41, 0x00, 0xFF, 0xFF});
  const Bytes glyphs(font.begin() + 4, font.begin() + 4 + 4096);
  for (bool gzipped : {false, true}) {
    const std::string in = Write(gzipped ? "good.psf.gz" : "good.psf", font, gzipped);
    const std::string out = (dir / (gzipped ? "gz.fnt" : "plain.fnt")).string();
    ASSERT_EQ(Run(in, out), 0);
    const Bytes got = ReadWholeFile<Bytes>(out);
    EXPECT_EQ(got, glyphs) << (gzipped ? "gzip" : "plain");
  }
}

// A PSF1 font of 256 glyphs of height rows with a Unicode table: glyph g's rows all hold
// the byte g, and it lists the characters shows(g) gives (none: an empty list).
Bytes Psf1WithTable(std::uint8_t height, const std::function<std::vector<char32_t>(int)>& shows) {
  Bytes b = {0x36, 0x04, 0x02, height};
  for (int g = 0; g < 256; ++g) b.insert(b.end(), height, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    for (char32_t c : shows(g)) b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    b.insert(b.end(), {0xFF, 0xFF});
  }
  return b;
}

// Which glyph of a Psf1WithTable font code's rows came from (-1: rows that differ).
int GlyphOf(const Bytes& fnt, int code, int height) {
  const std::uint8_t first = fnt[static_cast<std::size_t>(code * height)];
  for (int r = 1; r < height; ++r)
    if (fnt[static_cast<std::size_t>(code * height + r)] != first) return -1;
  return first;
}

TEST_F(Psf2FntTest, TakesEachCodesGlyphByTheCharacterItShows) {
  // The font holds code page 437 backwards, glyph g showing code 255 - g; glyph 0 also
  // lists A as a stand-in, which must not win over the glyph that shows A, and glyph 255
  // lists nothing.
  const std::string backwards = Write("backwards.psf", Psf1WithTable(8, [](int g) {
    if (g == 255) return std::vector<char32_t>{};
    std::vector<char32_t> shows{Cp437ToUnicode(255 - g)};
    if (g == 0) shows.push_back(U'A');
    return shows;
  }), true);
  const std::string out = (dir / "font8x8.fnt").string();
  ASSERT_EQ(Run({"--height", "8", backwards, out}), 0);
  const Bytes got = ReadWholeFile<Bytes>(out);
  ASSERT_EQ(got.size(), 256u * 8);
  for (int code : {1, int{'A'}, 0x9B, 0xB3, 0xC5, 0xFF}) EXPECT_EQ(GlyphOf(got, code, 8), 255 - code) << code;
  // U+0000 is listed nowhere: code 0 shows nothing.
  EXPECT_EQ(GlyphOf(got, 0, 8), 0);

  // Sources in order: the first that holds a character gives it. A map given with a font
  // stands for its table; this one says glyph 7 shows the cent sign.
  const std::string noCent = Write("nocent.psf", Psf1WithTable(8, [](int g) {
    return g == 0x9B ? std::vector<char32_t>{} : std::vector<char32_t>{Cp437ToUnicode(g)};
  }), false);
  std::ofstream(dir / "cent.sfm") << "# a map\n0x07\tU+00A2   # the cent sign\n";
  const std::string mapped = backwards + "=" + (dir / "cent.sfm").string();
  ASSERT_EQ(Run({"--height", "8", noCent, mapped, out}), 0);
  const Bytes both = ReadWholeFile<Bytes>(out);
  EXPECT_EQ(GlyphOf(both, 'A', 8), 'A');
  EXPECT_EQ(GlyphOf(both, 0x9B, 8), 7);

  // A code that no source holds fails the build and leaves nothing.
  fs::remove(out);
  EXPECT_NE(Run({"--height", "8", noCent, out}), 0);
  EXPECT_FALSE(fs::exists(out));
  // So do a map of another kind and a height the font does not have.
  std::ofstream(dir / "bad.sfm") << "0x41 A\n";
  EXPECT_NE(Run({"--height", "8", backwards + "=" + (dir / "bad.sfm").string(), out}), 0);
  EXPECT_NE(Run({"--height", "14", backwards, out}), 0);
  EXPECT_FALSE(fs::exists(out));
}

// What each box-drawing character of code page 437 reaches: up, down, left, right, each
// s(ingle), d(ouble) or - (nothing).
struct BoxArms {
  int code;
  const char* arms;
};
constexpr BoxArms kBoxes[] = {
    {0xB3, "ss--"}, {0xB4, "sss-"}, {0xB5, "ssd-"}, {0xB6, "dds-"}, {0xB7, "-ds-"}, {0xB8, "-sd-"},
    {0xB9, "ddd-"}, {0xBA, "dd--"}, {0xBB, "-dd-"}, {0xBC, "d-d-"}, {0xBD, "d-s-"}, {0xBE, "s-d-"},
    {0xBF, "-ss-"}, {0xC0, "s--s"}, {0xC1, "s-ss"}, {0xC2, "-sss"}, {0xC3, "ss-s"}, {0xC4, "--ss"},
    {0xC5, "ssss"}, {0xC6, "ss-d"}, {0xC7, "dd-s"}, {0xC8, "d--d"}, {0xC9, "-d-d"}, {0xCA, "d-dd"},
    {0xCB, "-ddd"}, {0xCC, "dd-d"}, {0xCD, "--dd"}, {0xCE, "dddd"}, {0xCF, "s-dd"}, {0xD0, "d-ss"},
    {0xD1, "-sdd"}, {0xD2, "-dss"}, {0xD3, "d--s"}, {0xD4, "s--d"}, {0xD5, "-s-d"}, {0xD6, "-d-s"},
    {0xD7, "ddss"}, {0xD8, "ssdd"}, {0xD9, "s-s-"}, {0xDA, "-s-s"},
};

// The fonts the build made, beside the tests: the 8 x 16 one is console-data's default
// font as it was, and in every size the box-drawing characters meet their neighbours at
// the cell's edges, the single and the double lines each where the plain lines have them.
TEST(BuiltFontsTest, AreCodePage437AndTheirBoxesJoin) {
  const Bytes vga = ReadWholeFile<Bytes>(std::string(QUORVEL_FONT_DIR) + "/font.fnt");
  gzFile in = gzopen(QUORVEL_CONSOLE_FONTS "/default8x16.psf.gz", "rb");
  ASSERT_NE(in, nullptr);
  Bytes psf(4 + 4096);
  EXPECT_EQ(gzread(in, psf.data(), static_cast<unsigned>(psf.size())), static_cast<int>(psf.size()));
  gzclose(in);
  EXPECT_EQ(vga, Bytes(psf.begin() + 4, psf.end()));

  for (const auto& [name, height] : {std::pair{"font8x8.fnt", 8}, {"font8x14.fnt", 14}, {"font.fnt", 16}}) {
    const Bytes f = ReadWholeFile<Bytes>(std::string(QUORVEL_FONT_DIR) + "/" + name);
    ASSERT_EQ(f.size(), 256u * height) << name;
    auto row = [&](int code, int r) { return f[static_cast<std::size_t>(code * height + r)]; };
    auto column = [&](int code, int x) {
      unsigned bits = 0;
      for (int r = 0; r < height; ++r) bits = bits << 1 | ((row(code, r) >> (7 - x)) & 1);
      return bits;
    };
    // The edge of each arm: the top and bottom rows of the plain vertical lines, the
    // left and right columns of the plain horizontal ones.
    auto edge = [&](int side, char kind) -> unsigned {
      if (kind == '-') return 0;
      const int line = side < 2 ? (kind == 's' ? 0xB3 : 0xBA) : (kind == 's' ? 0xC4 : 0xCD);
      switch (side) {
        case 0: return row(line, 0);
        case 1: return row(line, height - 1);
        case 2: return column(line, 0);
        default: return column(line, 7);
      }
    };
    ASSERT_NE(edge(0, 's'), 0u) << name;
    ASSERT_NE(edge(2, 'd'), edge(2, 's')) << name;
    for (const BoxArms& box : kBoxes) {
      const unsigned got[] = {row(box.code, 0), row(box.code, height - 1), column(box.code, 0), column(box.code, 7)};
      for (int side = 0; side < 4; ++side)
        EXPECT_EQ(got[side], edge(side, box.arms[side])) << name << " code " << box.code << " side " << side;
    }
  }
}

}  // namespace
