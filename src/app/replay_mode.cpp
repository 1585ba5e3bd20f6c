#include "app/replay_mode.h"

#include <memory>
#include <string>

#include "app/batch_mode.h"
#include "app/command_line.h"
#include "core/format_registry.h"
#include "formats/sauce_record.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "session_record/session_frames.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"
#include "view_renderer/png_export.h"

namespace {

constexpr unsigned kDefaultSpeed = 10;
constexpr long kDefaultMaxFrames = 1000;

// A picture of the player's size holding its cells, drawn in the program's font and palette.
std::unique_ptr<CPicture> PictureOf(const CCellGrid& grid) {
  auto picture = std::make_unique<CPicture>(TheScreenMode(), grid.width, grid.height);
  picture->grid->CopyFrom(grid);
  return picture;
}

}  // namespace

int RunReplayMode(const CCommandLine& line, std::FILE* err) {
  const bool apng = line.IsSet("export-apng");
  const bool at = line.IsSet("at");
  if (apng == at) return CCommandLine::Misused("--replay takes --export-apng OUT.png or --at SECONDS OUT", err);
  if (at && line.Files().size() != 1)
    return CCommandLine::Misused("--replay FILE --at SECONDS takes OUT, the file to write", err);
  if (apng && !line.Files().empty())
    return CCommandLine::Misused("--replay FILE --export-apng OUT.png takes no other file", err);
  if (at && (line.IsSet("speed") || line.IsSet("max-frames")))
    return CCommandLine::Misused("--speed and --max-frames go with --export-apng", err);

  CSessionRecordReader reader;
  if (!reader.ReadFile(line.Value("replay"))) {
    std::fprintf(err, "quorvel: %s\n", reader.Error().c_str());
    return 1;
  }
  if (!reader.Note().empty()) std::fprintf(err, "quorvel: note: %s\n", reader.Note().c_str());
  if (reader.Entries().empty()) {
    std::fprintf(err, "quorvel: %s holds no picture\n", line.Value("replay").c_str());
    return 1;
  }
  CSessionPlayer player(reader);

  if (at) {
    const std::uint64_t ms = static_cast<std::uint64_t>(line.Number("at", 0)) * 1000;
    const std::string& output = line.Files().front();
    return WritePictureOutput(*PictureOf(player.At(ms)), CSauceRecord(), output,
                              CFormatRegistry::ExtensionOf(output) == "png", err);
  }

  const std::vector<SessionFrame> frames =
      CSessionFrames::Plan(player.Moments(), static_cast<unsigned>(line.Number("speed", kDefaultSpeed)),
                           static_cast<std::size_t>(line.Number("max-frames", kDefaultMaxFrames)));
  // Every frame is drawn at the size of the first; the record's picture keeps one size.
  std::unique_ptr<CPicture> frame = PictureOf(player.At(frames.front().ms));
  std::string error;
  const bool ok = CPngExport::WriteAnimatedFile(
      frames.size(),
      [&](std::size_t index, std::uint32_t& delayMs) -> const CCellGrid* {
        const CCellGrid& now = player.At(frames[index].ms);
        frame->grid->Fill(7, 32);
        frame->grid->CopyBlock(0, 0, now, 0, 0, std::min(now.width, frame->grid->width),
                               std::min(now.height, frame->grid->height));
        delayMs = frames[index].delayMs;
        return frame->grid.get();
      },
      *frame->font, *frame->palette, RenderStyle::Of(*frame), line.Value("export-apng"), error);
  if (!ok) {
    std::fprintf(err, "quorvel: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
