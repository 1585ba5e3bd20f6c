// File > Play Session...'s window, driven headless: the slider shows the picture as it
// stood then, playing goes at the session's pace over long pauses cut to a second and
// stops at the end, on the last picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QSlider>
#include <fstream>
#include <iterator>

#include "app/play_session_dialog.h"
#include "app_ids/resource_ids.h"
#include "model/cell_grid.h"
#include "records/record_encoder.h"
#include "session_record/session_record_reader.h"
#include "session_record/session_record_writer.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wide enough for the longest text, "played back": 11 cells from x 2 end before x 13.
constexpr int kWidth = 40;
constexpr int kHeight = 6;

// Encodes one row of text as changed cells. The rectangle's right and bottom edges are exclusive:
// "on record" at (2, 3) covers x 2 to 10 of row 3. The callback gets picture coordinates, hence cx
// - x as the index.
Bytes Text(int x, int y, const std::string& text, std::uint8_t attribute) {
  Bytes out;
  CRecordEncoder::AppendCells(out, CellRect{x, y, x + static_cast<int>(text.size()), y + 1},
                              [&](int cx, int) { return MakeCell(attribute, static_cast<unsigned char>(text[cx - x])); });
  return out;
}

// A picture at 0 ms, then changes at 0.5 s, 60 s and 60.5 s.
class PlaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir.Path("s.qrec");
    {
      // The writer lives in its own block, so it is destroyed before the reader opens the same
      // file.
      CSessionRecordWriter writer;
      std::string error;
      ASSERT_TRUE(writer.Open(path, error)) << error;
      Bytes picture;
      CRecordEncoder::AppendSize(picture, kWidth, kHeight);
      CRecordEncoder::AppendCells(picture, CellRect{0, 0, kWidth, kHeight}, [](int, int y) {
        // Below row 0 each cell starts as a space, so a space read there later means that the
        // change has not been applied.
        return MakeCell(y == 0 ? 0x1F : 0x07, y == 0 ? 0xDB : ' ');
      });
      Post(writer, 0, SessionRecord::Kind::picture, picture);
      Post(writer, 500, SessionRecord::Kind::change, Text(2, 2, "Every session", 0x0E));
      Post(writer, 60000, SessionRecord::Kind::change, Text(2, 3, "on record", 0x4F));
      Post(writer, 60500, SessionRecord::Kind::change, Text(2, 4, "played back", 0x2A));
      writer.Flush();
    }
    ASSERT_TRUE(reader.ReadFile(path)) << reader.Error();
  }
  static void Post(CSessionRecordWriter& writer, std::uint64_t ms, SessionRecord::Kind kind, Bytes bytes) {
    // Read before the call: the lambda's capture moves bytes away, and the order in which
    // arguments are evaluated is not fixed.
    const std::size_t size = bytes.size();
    ASSERT_TRUE(writer.Post(ms, kind, size, false, [bytes = std::move(bytes)](Bytes& out) {
      out.insert(out.end(), bytes.begin(), bytes.end());
    }));
  }
  CTempDir dir;
  CSessionRecordReader reader;
};

char At(const CCellGrid& grid, int x, int y) { return static_cast<char>(grid.GetCharacter(x, y)); }

TEST_F(PlaySessionTest, TheSliderShowsThePictureAsItStoodThen) {
  CPlaySessionDialog dlg(reader, "s.qrec");
  dlg.EnsureCreated();
  auto* slider = qobject_cast<QSlider*>(dlg.GetDlgItem(IDC_SESSION_SLIDER));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->maximum(), 60500);
  // Times are cut to whole seconds, so 60500 ms reads 1:00.
  EXPECT_EQ(dlg.TimeText(), "0:00 / 1:00");
  // 30000 lies between the changes at 500 and 60000: row 2 has its text, row 3 is still blank.
  slider->setValue(30000);
  EXPECT_EQ(dlg.Position(), 30000u);
  EXPECT_EQ(At(dlg.Grid(), 2, 2), 'E');
  EXPECT_EQ(At(dlg.Grid(), 2, 3), ' ');
  EXPECT_EQ(dlg.TimeText(), "0:30 / 1:00");
  // Going back before the change at 500 must take its text away again, so applying changes
  // forwards is not enough.
  slider->setValue(100);
  EXPECT_EQ(At(dlg.Grid(), 2, 2), ' ');
  slider->setValue(60500);
  EXPECT_EQ(At(dlg.Grid(), 2, 4), 'p');
}

TEST_F(PlaySessionTest, PlayingCutsLongPausesAndStopsAtTheEnd) {
  CPlaySessionDialog dlg(reader, "s.qrec");
  dlg.EnsureCreated();
  dlg.Play();
  dlg.Advance(600);
  EXPECT_EQ(dlg.Position(), 600u);
  EXPECT_EQ(At(dlg.Grid(), 2, 2), 'E');
  // A minute without change: on to a second before the next one.
  dlg.Advance(40);
  EXPECT_EQ(dlg.Position(), 60000u - CPlaySessionDialog::kLongestPauseMs);
  // From 59000 this lands exactly on 60000, and a change due at the position itself already shows.
  dlg.Advance(1000);
  EXPECT_EQ(At(dlg.Grid(), 2, 3), 'o');
  // 60000 + 5000 would pass the last record, so the position is held at 60500 and playing ends.
  dlg.Advance(5000);
  EXPECT_EQ(dlg.Position(), 60500u);
  EXPECT_FALSE(dlg.IsPlaying());
  EXPECT_EQ(At(dlg.Grid(), 2, 4), 'p');
  // Played again from the end: from the start.
  dlg.Play();
  EXPECT_EQ(dlg.Position(), 0u);
  EXPECT_TRUE(dlg.IsPlaying());

  if (const QByteArray shots = qgetenv("QUORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
    // Paused first, so that playing does not move the position chosen for the screenshot. At 60200
    // the first two texts show and the third does not.
    dlg.Pause();
    dlg.SetPosition(60200);
    dlg.show();
    const QString path = QDir(QString::fromLocal8Bit(shots)).filePath("play_session.png");
    EXPECT_TRUE(dlg.grab().save(path, "PNG")) << path.toStdString();
  }
}

}  // namespace
