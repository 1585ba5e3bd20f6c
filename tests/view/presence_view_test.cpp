// The others in a shared picture as the canvas shows them: each cursor framed in its
// participant's colour with the alias beside it, selections tinted, guests without a
// cursor, and none of it in a printout or the PNG export. Also the throttled sending
// of this copy's own cursor and what a chat line may be.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/dc.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "view/canvas_view.h"
#include "view/chat_text.h"
#include "view/cursor_sender.h"
#include "view_renderer/png_export.h"
#include "view/presence_overlay.h"

#include "support/participant.h"

namespace {

// Puts other participants into the document's presence list and looks for their colours in the
// rendered window, the printout and the PNG export. The view tests change the list first, then
// call Changed to announce it and let the repaints run, and only then read pixels. The two
// constants are palette indices that Colour turns into pixel values. The last two tests need no
// view: one drives the cursor sender through a callback that can refuse, the other checks chat
// lines against a table.
constexpr int kRed = 12, kGreen = 10;

class PresenceViewTest : public CanvasViewTest {
 protected:
  // This copy's own cursor is parked in the corner, away from the cells where the tests put the
  // others' cursors.
  void SetUp() override {
    CanvasViewTest::SetUp();
    Place(0, 0);
  }
  CPresence& Presence() { return m_pDoc->Presence(); }
  void Changed() {
    m_pDoc->PresenceChanged();
    // Runs the waiting events, so a repaint that was asked for has happened before the test goes
    // on.
    QApplication::processEvents();
  }
  // Sets the alpha bits, as the tests do with the pixels they read, so that only red, green and
  // blue are compared.
  QRgb Colour(int index) const { return 0xFF000000u | m_pDoc->GetPicture()->palette->GetPixelValue(index); }
  // Asks an overlay built here where the alias goes. The mapping takes right and bottom as
  // exclusive: CellRect{18, 8, 22, 12} becomes 32 by 64 pixels at (144, 128), which fits only an
  // unzoomed, unscrolled view.
  QRect Label(const CPresence::Participant& p) const {
    return CPresenceOverlay(m_pDoc->Presence(), *m_pDoc->GetPicture()->palette, m_pView->font(),
                            [](const CellRect& r) {
                              return QRect(r.left * 8, r.top * 16, (r.right - r.left) * 8, (r.bottom - r.top) * 16);
                            })
        .LabelRect(p);
  }
  // The colour must have its alpha bits set, as Colour gives it, or no pixel would match.
  static int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xFF000000u) == colour;
    return n;
  }
};

TEST_F(PresenceViewTest, CursorsAreFramedInTheirColourWithTheAliasBesideThem) {
  CPresence::Participant ann = Participant(1, "ann", kRed, 5, 3);
  CPresence::Participant bob = Participant(2, "bob", kGreen, 20, 10, CellRect{18, 8, 22, 12});
  // The guest gets a colour and a place like the others, so a cursor drawn for it by mistake would
  // show up as green in that cell.
  CPresence::Participant guest = Participant(3, "", kGreen, 30, 12);
  guest.guest = true;
  for (const auto& p : {ann, bob, guest}) Presence().Join(p);
  Changed();

  // Cell (5, 3) covers x 40 to 47 and y 48 to 63, so (40, 56) and (44, 48) lie on its border and
  // (44, 56) in its middle.
  const QImage shown = m_pView->RenderClient(QRect(0, 0, 600, 400)).convertToFormat(QImage::Format_RGB32);
  // The frame runs inside the cursor cell (5, 3): its left edge, its top edge.
  EXPECT_EQ(shown.pixel(40, 56) | 0xFF000000u, Colour(kRed));
  EXPECT_EQ(shown.pixel(44, 48) | 0xFF000000u, Colour(kRed));
  EXPECT_NE(shown.pixel(44, 56) | 0xFF000000u, Colour(kRed)) << "the cell itself shows the picture";
  // The alias's label beside it, in the same colour.
  const QRect label = Label(ann);
  // The first pixel right of the cursor cell is (5 + 1) * 8 = 48, so the label does not cover the
  // cell.
  EXPECT_GE(label.left(), 48);
  EXPECT_EQ(shown.pixel(label.topLeft() + QPoint(1, 1)) | 0xFF000000u, Colour(kRed));
  // Bob's selection is framed in his colour too.
  EXPECT_EQ(shown.pixel(18 * 8, 9 * 16) | 0xFF000000u, Colour(kGreen));
  // The guest has no cursor: its cell shows only the picture.
  EXPECT_EQ(Count(shown.copy(30 * 8, 12 * 16, 8, 16), Colour(kGreen)), 0);
  // The picture itself is untouched.
  EXPECT_EQ(Grid().GetCell(5, 3), kBlankCell);
}

TEST_F(PresenceViewTest, AMoveRepaintsTheOldPlaceAndTheNewAndALeaveClearsIt) {
  Presence().Join(Participant(1, "ann", kRed, 5, 3));
  Changed();
  // The same id with a new place is a move: cell (40, 20) begins at pixel (320, 320).
  Presence().Update(Participant(1, "ann", kRed, 40, 20));
  Changed();
  QImage shown = m_pView->RenderClient(QRect(0, 0, 600, 400)).convertToFormat(QImage::Format_RGB32);
  // The area spans columns 0 to 24 and the top six rows, enough for the old cell and the space
  // beside it.
  EXPECT_EQ(Count(shown.copy(0, 0, 200, 100), Colour(kRed)), 0) << "nothing stays where ann was";
  EXPECT_EQ(shown.pixel(320, 328) | 0xFF000000u, Colour(kRed));

  // Started after the move's repaints are done, so what it records comes from the leave. The point
  // (321, 330) lies in the cell ann is leaving.
  CPaintLog log(m_pView->viewport());
  Presence().Leave(1);
  Changed();
  EXPECT_TRUE(log.painted.contains(QPoint(321, 330))) << "the old cursor is repainted away";
  shown = m_pView->RenderClient(QRect(0, 0, 600, 400)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Count(shown, Colour(kRed)), 0);
}

TEST_F(PresenceViewTest, NeitherThePrintoutNorThePngExportShowsTheOthers) {
  // Encoded before anyone joins, so equal bytes later mean that the others left no trace in the
  // export.
  const std::vector<std::uint8_t> alone = CPngExport::Encode(*m_pDoc->GetPicture());
  Presence().Join(Participant(1, "ann", kRed, 1, 1, CellRect{0, 0, 3, 2}));
  Changed();
  EXPECT_EQ(CPngExport::Encode(*m_pDoc->GetPicture()), alone);

  QImage page(80, 48, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and a stray one could count as red.
  page.fill(Qt::black);
  {
    // The inner scope ends the painter before the page's pixels are read.
    QPainter painter(&page);
    CDC dc(&painter, page.rect(), true);
    m_pView->OnDraw(&dc);
  }
  EXPECT_EQ(Count(page, Colour(kRed)), 0);
}

TEST(CursorSenderTest, SendsAChangeAtOnceThenTheLatestAtMostEveryIntervalAndNeverTwice) {
  std::vector<int> sent;
  bool reachable = false;
  int tries = 0;
  // The callback's result tells the sender whether the state got through; tries counts the refused
  // calls too, sent only the delivered ones.
  CCursorSender sender([&](const CCursorSender::State& s) {
    ++tries;
    if (reachable) sent.push_back(s.col);
    return reachable;
  });
  sender.Note({1, 0});
  EXPECT_TRUE(sent.empty()) << "nobody to tell yet";
  reachable = true;
  // The refused state goes out at once now; 2 and 3 follow within the interval, and 3 replaces 2.
  sender.Note({1, 0});
  sender.Note({2, 0});
  sender.Note({3, 0});
  EXPECT_EQ(sent, (std::vector<int>{1})) << "within the interval the moves wait";
  // Waiting this way keeps the event loop running, so the delayed send can take place.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !sender.IsPending(); }, 2000));
  EXPECT_EQ(sent, (std::vector<int>{1, 3})) << "only the latest of them";
  sender.Note({3, 0});
  EXPECT_EQ(sent.size(), 2u) << "the same state is not sent again";
  // Once nobody could be told, the next connection hears the state, unchanged or not.
  reachable = false;
  const int before = tries;
  sender.Note({4, 0});
  // The try may come only when the interval is over, so the test waits for the refusal before it
  // makes the peer reachable again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tries > before; }, 2000));
  reachable = true;
  // 3 was also the last state delivered and would count as a repeat, had the refused 4 not come
  // between. The 4 itself is never sent.
  sender.Note({3, 0});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !sender.IsPending(); }, 2000));
  EXPECT_EQ(sent, (std::vector<int>{1, 3, 3}));
}

TEST(ChatTextTest, ALineIsUtf8OfAtMostFiveHundredCharacters) {
  struct Case {
    const char* name;
    std::string text;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"plain", "hello", false},
      {"500 two-byte characters", [] {
         std::string s;
         // Two bytes make one character here, so the text is 1000 bytes long and still within the
         // limit.
         for (int i = 0; i < 500; ++i) s += "\xC3\xA9";
         return s;
       }(), false},
      {"501 characters", std::string(501, 'a'), true},
      {"empty", "", true},
      {"a lone continuation byte", "a\x80", true},
      {"a cut sequence at the end", "ab\xE2\x82", true},
      {"an overlong slash", "\xC0\xAF", true},
      {"a surrogate", "\xED\xA0\x80", true},
      {"past Unicode", "\xF4\x90\x80\x80", true},
      {"a four-byte emoji", "\xF0\x9F\x98\x80", false},
  };
  // An empty refusal means the line is accepted. The malformed cases sit just outside UTF-8: ED A0
  // 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
  for (const Case& c : cases)
    EXPECT_EQ(!CChatText::Refusal(c.text).empty(), c.refused) << c.name << ": " << CChatText::Refusal(c.text);
  // Five bytes, but two characters: the emoji takes four bytes and the z one.
  EXPECT_EQ(CChatText::CountCharacters("\xF0\x9F\x98\x80z"), 2u);
}

}  // namespace
