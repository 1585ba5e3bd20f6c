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
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/read_whole_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PSF1 font: magic, mode, glyph height, then the glyph bytes.
Bytes Psf1(std::uint8_t mode, std::uint8_t height, std::size_t glyphBytes) {
  Bytes b = {0x36, 0x04, mode, height};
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
  int Run(const std::string& in, const std::string& out) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int devNull = ::open("/dev/null", O_WRONLY);
      if (devNull >= 0) ::dup2(devNull, 2);
      ::execl(PSF2FNT_PATH, PSF2FNT_PATH, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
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

}  // namespace
