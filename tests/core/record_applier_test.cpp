// Records relayed by a server reach the picture through the core as changes that
// arrived: clipped to the picture, repainted once per record, never marked or sent back.

#include "core/record_applier.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <memory>
#include <vector>

#include "core/change_link.h"
#include "core/document_core.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "support/counting_grid.h"

namespace {

// Plays both sides the core talks to, the document's view and the outgoing link, so one object
// shows whether a change was taken as arrived or as made here. An arrived change may add to
// repaints but must leave marks and sends at zero.
class CCountingHost : public CDocumentCore::Host, public CChangeLink {
 public:
  void SetModified() override { ++marks; }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void SendOwn(const std::vector<std::uint8_t>&) override { ++sends; }
  void RepaintCells(const CellRect& rect) override { repaints.push_back(rect); }
  // Leaves no trace: only repaints of a rectangle can be checked through this host.
  void RepaintAll() override {}
  int marks = 0, sends = 0;
  std::vector<CellRect> repaints;
};

class RecordApplierTest : public ::testing::Test {
 protected:
  RecordApplierTest() : core(&host), applier(&core), decoder(applier, CRecordDecoder::Role::kClient) {
    // The 4 x 3 size is what the clipping numbers below rest on. With the link set, an echoed
    // change would reach SendOwn and be counted.
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 4, 3), CDocumentCore::Origin::kOpened);
    core.SetLink(&host);
  }
  void Feed(const std::vector<std::uint8_t>& bytes) {
    // One byte at a time: a record split over any number of arrivals.
    for (std::uint8_t b : bytes) decoder.Feed(&b, 1);
  }
  CCellGrid& Grid() { return *core.GetPicture()->grid; }

  // The order matters: members are built as declared, and each later one is handed the address of,
  // or a reference to, an earlier one.
  CCountingHost host;
  CDocumentCore core;
  CRecordApplier applier;
  CRecordDecoder decoder;
};

TEST_F(RecordApplierTest, CellsAreStoredAsTheyComeRepaintedOnceCompleteAndClippedToThePicture) {
  // 3 x 2 from (2,2): only (2,2) and (3,2) lie on the 4 x 3 picture.
  std::vector<std::uint8_t> bytes;
  // The formula gives each of the six cells its own value, so one stored in the wrong place shows:
  // (2,2) is 'a' + 2 + 6 and (3,2) is 'a' + 3 + 6.
  CRecordEncoder::AppendCells(bytes, CellRect{2, 2, 5, 4}, [](int x, int y) { return MakeCell(7, 'a' + x + 3 * y); });
  // A cell takes two bytes, so only the last one, (4,3), is held back. It lies off the picture,
  // yet the record stays incomplete without it.
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.end() - 2);
  Feed(head);
  EXPECT_EQ(Grid().GetCell(2, 2), MakeCell(7, 'a' + 8)) << "what has come is stored";
  EXPECT_TRUE(host.repaints.empty()) << "the repaint waits for the whole record";
  Feed({bytes.end() - 2, bytes.end()});
  EXPECT_EQ(Grid().GetCell(2, 2), MakeCell(7, 'a' + 8));
  EXPECT_EQ(Grid().GetCell(3, 2), MakeCell(7, 'a' + 9));
  ASSERT_EQ(host.repaints.size(), 1u);
  // Right and bottom are exclusive: the record's 5 and 4 are cut to the picture's 4 and 3.
  EXPECT_EQ(host.repaints[0].left, 2);
  EXPECT_EQ(host.repaints[0].right, 4);
  EXPECT_EQ(host.repaints[0].top, 2);
  EXPECT_EQ(host.repaints[0].bottom, 3);
  EXPECT_EQ(host.marks, 0);
  EXPECT_EQ(host.sends, 0);
}

TEST_F(RecordApplierTest, SizeAndInsertRowChangeThePictureWithoutEcho) {
  std::vector<std::uint8_t> bytes;
  CRecordEncoder::AppendSize(bytes, 6, 5);
  CRecordEncoder::AppendCells(bytes, CellRect{0, 0, 1, 1}, [](int, int) { return MakeCell(7, 'Q'); });
  // Inserting at row 0 after the cell is set pushes the Q from (0,0) to (0,1), while the height
  // stays 5.
  CRecordEncoder::AppendInsertRow(bytes, 0);
  Feed(bytes);
  EXPECT_EQ(Grid().width, 6);
  EXPECT_EQ(Grid().height, 5);
  EXPECT_EQ(Grid().GetCell(0, 1), MakeCell(7, 'Q'));
  EXPECT_TRUE(applier.IsSound());
  EXPECT_EQ(host.marks, 0);
  EXPECT_EQ(host.sends, 0);
}

TEST(RecordApplierWithoutCoreTest, ReadsTheStreamAndDropsEverything) {
  CRecordApplier applier(nullptr);
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  std::vector<std::uint8_t> bytes;
  CRecordEncoder::AppendSize(bytes, 6, 5);
  CRecordEncoder::AppendCells(bytes, CellRect{0, 0, 2, 2}, [](int, int) { return kBlankCell; });
  CRecordEncoder::AppendInsertRow(bytes, 1);
  // Even with no picture to change, the decoder must find where each record ends, or the next
  // would be misread.
  const CRecordDecoder::Result r = decoder.Feed(bytes.data(), bytes.size());
  EXPECT_EQ(r.status, CRecordDecoder::Status::kContinue);
  EXPECT_EQ(r.consumed, bytes.size());
  EXPECT_TRUE(decoder.IsBetweenRecords());
}


}  // namespace
