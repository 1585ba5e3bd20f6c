// A picture window connected to a peer: the greeting the peer sends (size, then the whole
// picture) shows in the window, pixel for pixel. The peer listens on 127.0.0.1 at a port
// the system picks.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "net/client_socket.h"
#include "records/record_encoder.h"
#include "support/loopback_peer.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 200;
const std::string kGreeting = "Hello from the peer";

// Each letter of the greeting in its own colours on the first row; blanks elsewhere.
cell GreetingCell(int x, int y) {
  if (y != 0 || x >= int(kGreeting.size())) return kBlankCell;
  const int foreground = 9 + x % 7;      // the bright colours but black
  const int background = x % 2 ? 1 : 4;  // blue and red in turn
  return MakeCell(background << 4 | foreground, kGreeting[x]);
}

class GreetingTest : public AppTest {
 protected:
  void TearDown() override {
    // Before the peer goes: the connection says goodbye to a peer that is still there.
    if (app && Doc()) Doc()->CloseClientSocket();
    PumpBriefly();
  }

  // Connects the active picture to the peer, as Connect to Server does once it has an
  // address.
  void Connect() {
    auto* socket = Doc()->CreateClientSocket();
    Doc()->m_pClientSocket = socket;  // the document owns and deletes it
    std::string failure;
    ASSERT_TRUE(socket->Join("127.0.0.1", peer.Port(), failure)) << failure;
    ASSERT_TRUE(peer.Accept());
  }

  bool GridShowsGreeting() const {
    const CCellGrid& grid = *Doc()->GetPicture()->grid;
    if (grid.width != kWidth || grid.height != kHeight) return false;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (grid.GetCell(x, y) != GreetingCell(x, y)) return false;
    return true;
  }

  CLoopbackPeer peer;
};

TEST_F(GreetingTest, ThePeersGreetingShowsInThePictureWindow) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(Connect());
  // The picture starts blank: whatever shows afterwards came over the connection.
  ASSERT_FALSE(GridShowsGreeting());

  Bytes greeting;
  CRecordEncoder::AppendSize(greeting, kWidth, kHeight);
  CRecordEncoder::AppendCells(greeting, CellRect{0, 0, kWidth, kHeight}, GreetingCell);
  peer.Send(greeting);
  ASSERT_TRUE(PumpUntil([this] { return GridShowsGreeting(); }));
  Idle();

  // What the window shows: each pixel of each greeting cell in its foreground colour
  // where the glyph sets it, its background colour elsewhere; the cursor cell inverted.
  const QImage shown = View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_GE(shown.width(), int(kGreeting.size()) * 8);
  ASSERT_GE(shown.height(), 16);
  const CPicture& picture = *Doc()->GetPicture();
  const QPoint cursor(View()->m_nCursorCol, View()->m_nCursorRow);
  int glyphPixels = 0;
  for (int x = 0; x < int(kGreeting.size()); ++x) {
    const cell c = GreetingCell(x, 0);
    const int attribute = CellAttribute(c);
    for (int row = 0; row < 16; ++row) {
      const std::int32_t* bits = picture.font->GetPixelRow(CellCharacter(c), row);
      for (int column = 0; column < 8; ++column) {
        glyphPixels += bits[column] != 0;
        std::uint32_t want =
            picture.palette->GetPixelValue(bits[column] ? attribute & 0x0F : attribute >> 4);
        if (cursor == QPoint(x, 0)) want ^= 0xFFFFFFu;
        ASSERT_EQ(shown.pixel(x * 8 + column, row) & 0xFFFFFFu, want)
            << "cell " << x << " ('" << kGreeting[x] << "'), pixel " << column << "," << row;
      }
    }
  }
  // Without the font every cell would be plain background and the check would prove little.
  EXPECT_GT(glyphPixels, 100);

  if (const QByteArray dir = qgetenv("QUORVEL_SCREENSHOT_DIR"); !dir.isEmpty()) {
    const QString path = QDir(QString::fromLocal8Bit(dir)).filePath("greeting.png");
    EXPECT_TRUE(Main()->grab().save(path, "PNG")) << path.toStdString();
  }
}

// Shared, Enter in insert mode keeps the picture's size as every copy does; when the row
// pushed off the bottom showed something, the window says so and that Undo brings it back.
TEST_F(GreetingTest, APushedOffRowThatShowedSomethingIsSaidInTheStatusBar) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(Connect());
  CCellGrid& grid = *Doc()->GetPicture()->grid;
  View()->m_bInsertMode = 1;
  Command(ID_NEW_LINE);  // the last row is blank: nothing to say
  EXPECT_EQ(grid.height, kHeight);
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0), "Ready");
  grid.SetCell(3, kHeight - 1, MakeCell(0x07, 'S'));
  Command(ID_NEW_LINE);
  EXPECT_EQ(grid.height, kHeight);
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0),
            "The last row went off the bottom of the picture: Undo brings it back.");
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(grid.GetCell(3, kHeight - 1), MakeCell(0x07, 'S'));
}

}  // namespace
