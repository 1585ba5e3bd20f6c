#include "app/batch_mode.h"

#include <memory>

#include "app/command_line.h"
#include "app/terminal_progress.h"
#include "core/format_registry.h"
#include "core/picture_file.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "view_renderer/png_export.h"

namespace {

constexpr int kAssumedWidth = 80;

// The binary format's question, answered without asking: 80, noted.
class CAssumedWidth : public CWidthPrompt {
 public:
  // Records that the question came up, so that RunBatchMode can print its note after the read,
  // once the progress line is finished.
  WidthAnswer AskWidth(int) override {
    asked = true;
    return {true, kAssumedWidth, false};
  }
  bool asked = false;
};

}  // namespace

int RunBatchMode(const CCommandLine& line, std::FILE* err) {
  // at() throws when there are fewer than two files, so the command line must have been checked
  // before this call.
  const std::string& input = line.Files().at(0);
  const std::string& output = line.Files().at(1);

  CScreenMode& screenMode = TheScreenMode();
  // Set before the read, which is handed this same mode; -1 stands for no --width.
  screenMode.binaryWidth = static_cast<int>(line.Number("width", -1));
  CAssumedWidth prompt;
  PictureFile read;
  CTerminalProgress reading(err, "reading " + input);
  const CFileResult got = ReadPictureFile(input, &prompt, screenMode, read, &reading);
  reading.Finish();
  if (!got.Ok()) {
    std::fprintf(err, "quorvel: %s\n", got.Message().c_str());
    return 1;
  }
  if (prompt.asked)
    std::fprintf(err, "quorvel: note: %s does not say how wide it is; read %d cells wide (--width N gives another)\n",
                 input.c_str(), kAssumedWidth);
  if (!read.note.empty()) std::fprintf(err, "quorvel: note: %s: %s\n", input.c_str(), read.note.c_str());

  // The extension counts as well as the mode: --convert with an output of x.png exports an image
  // too.
  const bool png = line.Mode().id == CommandModeId::exportPng || CFormatRegistry::ExtensionOf(output) == "png";
  return WritePictureOutput(*read.picture, read.sauce, output, png, err);
}

int WritePictureOutput(CPicture& picture, const CSauceRecord& sauce, const std::string& output, bool png,
                       std::FILE* err) {
  if (png) {
    // This font is loaded only to learn whether a font file can be found; it is not handed to the
    // export, which goes ahead either way.
    CGlyphFont probe(8, 16, 256);
    if (probe.LoadFromFirstOf(CGlyphFont::FileCandidates(CGlyphFont::ProgramDirectory())) < 0)
      std::fprintf(err, "quorvel: note: the font file font.fnt was not found; characters are drawn as blank cells\n");
    std::string error;
    if (!CPngExport::WriteFile(picture, output, error)) {
      std::fprintf(err, "quorvel: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::string note;
  const CFileResult written = WritePictureFile(output, picture, sauce, TheScreenMode(), &note);
  if (!written.Ok()) {
    std::fprintf(err, "quorvel: %s\n", written.Message().c_str());
    return 1;
  }
  if (!note.empty()) std::fprintf(err, "quorvel: note: %s\n", note.c_str());
  return 0;
}
