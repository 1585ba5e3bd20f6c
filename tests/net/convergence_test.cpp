// Mixed sessions through the real server: participants of the original records (the
// test's own raw peers, which apply their own changes at once and whatever arrives as it
// comes, as such a copy does) beside real copies that speak the wire extension, all
// writing into the same few cells at once, rows inserted among them and the picture
// resized once on the way. At quiescence every
// copy holds the server's picture, byte for byte, and the raw peers were sent nothing but
// original records.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "doc/quorvel_doc.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/row_cell_grid.h"
#include "net/client_socket.h"
#include "support/test_participant.h"
#include "records/grid_applier.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "records/record_handler.h"
#include "server/listening_socket.h"
#include "support/scripted_modal_service.h"
#include "support/same_cells.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;

// A raw peer's picture: what it sent, applied when sent, and what arrived, when it came.
class CRawCopy : public CGridApplier {
 public:
  CRawCopy() { SetGrid(&grid); }
  CRawCopy(const CRawCopy&) = delete;  // it applies to its own grid
  CRawCopy& operator=(const CRawCopy&) = delete;
  CRowCellGrid grid{kWidth, kHeight};
  int unknownTags = 0;
  void OnUnknownTag(std::int32_t) override { ++unknownTags; }
};

class CRawPeer {
 public:
  explicit CRawPeer(unsigned port) : m_participant(port) {}
  void Write(const Bytes& record) {
    Take();
    CRecordDecoder own(m_copy, CRecordDecoder::Role::kClient);
    own.Feed(record.data(), record.size());
    m_participant.Send(record);
  }
  // Applies what has arrived since.
  void Take() {
    const Bytes& got = m_participant.Received();
    if (got.size() > m_nTaken) m_decoder.Feed(got.data() + m_nTaken, got.size() - m_nTaken);
    m_nTaken = got.size();
  }
  const CRawCopy& Copy() const { return m_copy; }
  CTestParticipant& Participant() { return m_participant; }

 private:
  CTestParticipant m_participant;
  CRawCopy m_copy;
  CRecordDecoder m_decoder{m_copy, CRecordDecoder::Role::kClient};
  std::size_t m_nTaken = 0;
};

class ConvergenceTest : public ::testing::TestWithParam<unsigned> {
 protected:
  CScriptedModalService modal;
};

TEST_P(ConvergenceTest, EveryCopyEndsWithTheServersPicture) {
  std::mt19937 random(GetParam());
  CRowCellGrid start(kWidth, kHeight);
  auto server = StartTestServer(start);
  ASSERT_NE(server, nullptr);
  const unsigned port = server->GetPort();

  std::vector<std::unique_ptr<CRawPeer>> raw;
  std::vector<std::unique_ptr<CQuorvelDoc>> docs;
  for (int i = 0; i < 3; ++i) raw.push_back(std::make_unique<CRawPeer>(port));
  for (int i = 0; i < 3; ++i) {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->m_bAutoDelete = false;
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetAlias("copy " + std::to_string(i));
    doc->m_pClientSocket = doc->CreateClientSocket();
    std::string failure;
    ASSERT_TRUE(doc->m_pClientSocket->Join("127.0.0.1", port, failure)) << failure;
    docs.push_back(std::move(doc));
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& d : docs)
      if (!d->SpeaksExtension() || d->GetPicture()->grid->width != kWidth) return false;
    return server->Hub().TargetCount() == 6;
  }));
  for (const auto& p : raw) ASSERT_TRUE(p->Participant().WaitForReceived(32 + 2 * kWidth * kHeight));

  // The few cells everybody fights over.
  auto cellAt = [&] { return CellRect{static_cast<int>(random() % 3), static_cast<int>(random() % 3), 0, 0}; };
  for (int round = 0; round < 12; ++round) {
    // Halfway, one copy asks for another size, in the middle of everybody's writing.
    if (round == 6) docs[random() % docs.size()]->Connection()->RequestSize(kWidth + 3, kHeight - 2);
    const int writes = 1 + static_cast<int>(random() % 4);
    for (int w = 0; w < writes; ++w) {
      const std::size_t who = random() % 6;
      const bool insert = random() % 8 == 0;
      const CellRect at = cellAt();
      const cell value = static_cast<cell>(0x0100 * (random() % 200 + 33) + (random() % 255 + 1));
      if (who < raw.size()) {
        raw[who]->Write(insert ? InsertRowRecord(at.top) : CellsRecord({at.left, at.top, at.left + 1, at.top + 1}, {value}));
      } else {
        CDocumentCore& core = docs[who - raw.size()]->Core();
        if (insert) core.InsertRow(at.top, CDocumentCore::Origin::kTyped);
        else core.TypeCell(at.left, at.top, value);
      }
      if (random() % 2 == 0) PumpBriefly();
    }
    // The round ends with every participant writing one cell at the same moment.
    const CellRect at = cellAt();
    for (std::size_t i = 0; i < raw.size(); ++i)
      raw[i]->Write(CellsRecord({at.left, at.top, at.left + 1, at.top + 1}, {static_cast<cell>(0x4100 + i)}));
    for (std::size_t i = 0; i < docs.size(); ++i) docs[i]->Core().TypeCell(at.left, at.top, static_cast<cell>(0x6100 + i));
  }

  CRowCellGrid expected(1, 1);
  const bool converged = PumpUntil(
      [&] {
        server->Hub().CopyPicture(expected);
        for (const auto& p : raw) {
          p->Take();
          if (!SameCells(p->Copy().grid, expected)) return false;
        }
        for (const auto& d : docs)
          if (!SameCells(*d->GetPicture()->grid, expected) || d->Connection()->Session().PendingRecords() != 0) return false;
        return true;
      },
      15000);
  EXPECT_TRUE(converged);
  EXPECT_EQ(expected.width, kWidth + 3);
  EXPECT_EQ(expected.height, kHeight - 2);
  for (std::size_t i = 0; !converged && i < raw.size(); ++i)
    ADD_FAILURE() << "raw " << i << (SameCells(raw[i]->Copy().grid, expected) ? " same" : " differs");
  for (std::size_t i = 0; !converged && i < docs.size(); ++i)
    ADD_FAILURE() << "copy " << i << (SameCells(*docs[i]->GetPicture()->grid, expected) ? " same" : " differs")
                  << ", " << docs[i]->Connection()->Session().PendingRecords() << " unconfirmed";
  for (const auto& p : raw) EXPECT_EQ(p->Copy().unknownTags, 0) << "a raw peer was sent a word it does not know";
  for (const auto& d : docs) {
    EXPECT_EQ(d->Presence().Participants().size(), 5u);
    d->CloseClientSocket();
  }
  PumpBriefly();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ConvergenceTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

// The look through real copies and the real server: one copy's font and colours are the
// other's, a copy that joins later draws with them too, and a peer of the original records
// is sent no word of them.
TEST_F(ConvergenceTest, EveryCopyDrawsWithTheLookOneCopyChose) {
  CRowCellGrid start(kWidth, kHeight);
  auto server = StartTestServer(start);
  ASSERT_NE(server, nullptr);
  CRawPeer guest(server->GetPort());
  std::vector<std::unique_ptr<CQuorvelDoc>> docs;
  auto join = [&] {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->m_bAutoDelete = false;
    EXPECT_TRUE(doc->OnNewDocument());
    doc->m_pClientSocket = doc->CreateClientSocket();
    std::string failure;
    EXPECT_TRUE(doc->m_pClientSocket->Join("127.0.0.1", server->GetPort(), failure)) << failure;
    CQuorvelDoc& joined = *doc;
    docs.push_back(std::move(doc));
    EXPECT_TRUE(PumpUntil([&] { return joined.SpeaksExtension(); }));
    return &joined;
  };
  CQuorvelDoc* ann = join();
  CQuorvelDoc* bob = join();
  CPictureLook ega = CPictureLook::Of(*ann->GetPicture());
  ega.fontName = "IBM EGA";
  ega.palette[3 * 1 + 2] = 90;
  ASSERT_TRUE(ann->Core().SetLook(ega, CDocumentCore::Origin::kTyped));
  EXPECT_TRUE(PumpUntil([&] { return CPictureLook::Of(*bob->GetPicture()) == ega; }));
  EXPECT_EQ(bob->GetPicture()->font->glyphHeight, 14);
  EXPECT_FALSE(bob->IsModified());
  CQuorvelDoc* cid = join();
  EXPECT_TRUE(PumpUntil([&] { return CPictureLook::Of(*cid->GetPicture()) == ega; }));
  PumpBriefly();
  guest.Take();
  EXPECT_EQ(guest.Copy().unknownTags, 0);
  for (const auto& d : docs) d->CloseClientSocket();
  PumpBriefly();
}

}  // namespace
