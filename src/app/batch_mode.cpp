#include "app/batch_mode.h"

#include <memory>

#include "core/format_registry.h"
#include "core/picture_file.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "view/png_export.h"

namespace {

constexpr int kAssumedWidth = 80;

// The binary format's question, answered without asking: 80, noted.
class CAssumedWidth : public CWidthPrompt {
 public:
  WidthAnswer AskWidth(int) override {
    asked = true;
    return {true, kAssumedWidth, false};
  }
  bool asked = false;
};

int Usage(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "quorvel: %s\nTry 'quorvel --help' for more information.\n", problem.c_str());
  return 2;
}

bool ParseWidth(const std::string& text, int& width) {
  if (text.empty() || text.size() > 5) return false;
  width = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    width = width * 10 + (c - '0');
  }
  return width >= 1 && width <= 65535;
}

}  // namespace

bool IsBatchMode(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--export-png" || a == "--convert") return true;
  }
  return false;
}

int RunBatchMode(const std::vector<std::string>& args, std::FILE* err) {
  std::string mode;
  int width = 0;
  std::vector<std::string> files;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
      files.push_back(a);
    } else if (a == "--") {
      onlyFiles = true;
    } else if (a == "--export-png" || a == "--convert") {
      if (!mode.empty() && mode != a) return Usage(err, "--export-png and --convert cannot be given together");
      mode = a;
    } else if (a == "--width" || a.rfind("--width=", 0) == 0) {
      std::string value;
      if (a == "--width") {
        if (i + 1 >= args.size()) return Usage(err, "option '--width' requires an argument");
        value = args[++i];
      } else {
        value = a.substr(8);
      }
      if (!ParseWidth(value, width)) return Usage(err, "invalid width '" + value + "' (1 to 65535)");
    } else {
      return Usage(err, "unrecognized option '" + a + "'");
    }
  }
  if (files.size() != 2)
    return Usage(err, mode + " needs INPUT and OUTPUT, " + std::to_string(files.size()) +
                          (files.size() == 1 ? " file was given" : " files were given"));
  const std::string& input = files[0];
  const std::string& output = files[1];

  CScreenMode& screenMode = TheScreenMode();
  screenMode.binaryWidth = width > 0 ? width : -1;
  CAssumedWidth prompt;
  PictureFile read;
  const CFileResult got = ReadPictureFile(input, &prompt, screenMode, read);
  if (!got.Ok()) {
    std::fprintf(err, "quorvel: %s\n", got.Message().c_str());
    return 1;
  }
  if (prompt.asked)
    std::fprintf(err, "quorvel: note: %s does not say how wide it is; read %d cells wide (--width N gives another)\n",
                 input.c_str(), kAssumedWidth);
  if (!read.note.empty()) std::fprintf(err, "quorvel: note: %s: %s\n", input.c_str(), read.note.c_str());

  const bool png = mode == "--export-png" || CFormatRegistry::ExtensionOf(output) == "png";
  if (png) {
    CGlyphFont probe(8, 16, 256);
    if (probe.LoadFromFirstOf(CGlyphFont::FileCandidates(CGlyphFont::ProgramDirectory())) < 0)
      std::fprintf(err, "quorvel: note: the font file font.fnt was not found; characters are drawn as blank cells\n");
    std::string error;
    if (!CPngExport::WriteFile(*read.picture, output, error)) {
      std::fprintf(err, "quorvel: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  const CFileResult written = WritePictureFile(output, *read.picture, read.sauce, screenMode);
  if (!written.Ok()) {
    std::fprintf(err, "quorvel: %s\n", written.Message().c_str());
    return 1;
  }
  return 0;
}
