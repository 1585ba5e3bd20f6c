/*
 * Plays a session record without a window and writes either one moment of it or an animated PNG.
 * RunReplayMode first turns away argument mixes that fit neither form, then reads the record, then
 * branches: --at takes a grid from the player and writes a still, while the other form lets the
 * timelapse supply frames to the PNG writer. Both dress their picture through PictureOf.
 */
#include "app/replay_mode.h"

#include <memory>
#include <string>

#include "app/batch_mode.h"
#include "app/command_line.h"
#include "app/terminal_progress.h"
#include "core/format_registry.h"
#include "formats/sauce_record.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "records/records.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"
#include "session_record/session_timelapse.h"
#include "view_renderer/png_export.h"

namespace {

constexpr unsigned kDefaultSpeed = 10;
constexpr long kDefaultMaxFrames = 1000;

// A picture of width x height, drawn in the program's font and palette and shown as the
// record says the served picture was.
std::unique_ptr<CPicture> PictureOf(const SessionDisplay& display, int width, int height) {
  auto picture = std::make_unique<CPicture>(TheScreenMode(), width, height);
  picture->iceColours = display.iceColours;
  picture->ninePixelColumns = display.ninePixelColumns;
  picture->legacyAspect = display.legacyAspect;
  return picture;
}

}  // namespace

int RunReplayMode(const CCommandLine& line, std::FILE* err) {
  const bool apng = line.IsSet("export-apng");
  const bool at = line.IsSet("at");
  // Equal flags mean that both forms or neither were asked for, so one test catches the two cases.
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
  CSessionPlayer player(reader);

  if (at) {
    // The cast comes before the multiplication so that the product is 64 bits wide: 5000000
    // seconds become 5000000000 ms, more than 32 bits hold.
    const std::uint64_t ms = static_cast<std::uint64_t>(line.Number("at", 0)) * 1000;
    const std::string& output = line.Files().front();
    const CCellGrid& then = player.At(ms);
    // Nothing is written for a picture of no cells: a file of none would pass for one.
    if (then.width < 1 || then.height < 1) {
      std::fprintf(err, "quorvel: %s holds a picture of no cells at %s seconds\n", line.Value("replay").c_str(),
                   line.Value("at").c_str());
      return 1;
    }
    std::unique_ptr<CPicture> picture = PictureOf(reader.Display(), then.width, then.height);
    picture->grid->CopyFrom(then);
    return WritePictureOutput(*picture, CSauceRecord(), output, CFormatRegistry::ExtensionOf(output) == "png", err);
  }

  CSessionTimelapse timelapse(reader, static_cast<unsigned>(line.Number("speed", kDefaultSpeed)),
                              static_cast<std::size_t>(line.Number("max-frames", kDefaultMaxFrames)));
  const int width = timelapse.Width();
  const int height = timelapse.Height();
  // Checked before the output is written, since a single width and height must serve the entire
  // animation.
  if (!IsAcceptablePictureSize(width, height)) {
    std::fprintf(err, "quorvel: %s: the picture's sizes (up to %d x %d cells) do not fit one animation\n",
                 line.Value("replay").c_str(), width, height);
    return 1;
  }
  // The frames are drawn in the picture's font and palette, as the record shows them.
  std::unique_ptr<CPicture> shown = PictureOf(reader.Display(), 1, 1);
  std::string error;
  CTerminalProgress progress(err, "frame");
  // The writer asks for frames by an index from 0, so the progress adds 1. Only the address of a
  // grid is handed over, with its delay set through delayMs, so timelapse must outlive this call.
  // The picture in shown gives just font, palette and style, which is why 1 x 1 cells are enough
  // for it.
  const bool ok = CPngExport::WriteAnimatedFile(
      timelapse.Frames(),
      [&](std::size_t index, std::uint32_t& delayMs) -> const CCellGrid* {
        progress.Show(index + 1, timelapse.Frames());
        return &timelapse.Frame(index, delayMs);
      },
      *shown->font, *shown->palette, RenderStyle::Of(*shown), line.Value("export-apng"), error);
  // Finished before the error text is printed, so that the message does not land in the progress
  // display.
  progress.Finish();
  if (!ok) {
    std::fprintf(err, "quorvel: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
