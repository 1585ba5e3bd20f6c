// A connection's queue as it falls behind: what has begun going out is finished whole,
// the extension's records for it stay in their place, what the picture covers goes, and
// the confirmations that went with it are counted.

#include "server/outgoing_queue.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "model/row_cell_grid.h"
#include "records/record_encoder.h"
#include "server/greeting.h"
#include "server/shared_picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = COutgoingQueue::Kind;

COutgoingQueue::Block Block(std::size_t size, std::uint8_t fill) {
  return std::make_shared<const Bytes>(size, fill);
}

// Everything that waits on the reading end of fd, without blocking.
Bytes Drain(int fd) {
  Bytes all;
  std::uint8_t buffer[65536];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) all.insert(all.end(), buffer, buffer + n);
  return all;
}

class OutgoingQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  }
  void TearDown() override {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

TEST_F(OutgoingQueueTest, DroppingTheBacklogFinishesWhatHasBegunAndKeepsTheExtensionsRecords) {
  COutgoingQueue queue;
  const auto first = Block(1 << 20, 1);  // far more than the system takes at once
  const auto kept = Block(40, 2);
  const auto confirm = Block(12, 3);
  queue.Push(first, Kind::kRecords);
  queue.Push(Block(1000, 4), Kind::kRecords);
  queue.Push(kept, Kind::kKept);
  queue.Push(confirm, Kind::kConfirm, 5);
  queue.Push(Block(16, 6), Kind::kPassing);
  queue.Push(confirm, Kind::kConfirm, 2);
  std::size_t written = 0;
  ASSERT_EQ(queue.WriteTo(fds[0], written), COutgoingQueue::Sent::kBlocked);
  ASSERT_GT(written, 0u);
  ASSERT_LT(written, first->size());

  EXPECT_EQ(queue.DropBacklog(), 7);
  EXPECT_EQ(queue.Bytes(), first->size() - written + kept->size());
  EXPECT_EQ(queue.BacklogBytes(), queue.Bytes());
  EXPECT_EQ(queue.KeptBytes(), kept->size());
  Bytes got = Drain(fds[1]);
  while (!queue.Empty()) {
    queue.WriteTo(fds[0], written);
    const Bytes more = Drain(fds[1]);
    got.insert(got.end(), more.begin(), more.end());
  }
  Bytes expected(*first);
  expected.insert(expected.end(), kept->begin(), kept->end());
  EXPECT_TRUE(got == expected);
}

TEST_F(OutgoingQueueTest, APictureCountsApartAndGivesThePeerItsSizeOnceBegun) {
  CSharedPicture picture(CRowCellGrid(300, 200));
  COutgoingQueue queue;
  queue.PushPicture(picture.Greeting());
  Bytes resize;
  CRecordEncoder::AppendSize(resize, 7, 5);
  resize.resize(resize.size() + 100);
  queue.Push(std::make_shared<const Bytes>(resize), Kind::kRecords);
  EXPECT_EQ(queue.SentWidth(), -1);
  EXPECT_EQ(queue.BacklogBytes(), resize.size());
  std::size_t written = 0;
  ASSERT_EQ(queue.WriteTo(fds[0], written), COutgoingQueue::Sent::kBlocked);
  EXPECT_EQ(queue.SentWidth(), 300);
  EXPECT_EQ(queue.SentHeight(), 200);
  EXPECT_EQ(queue.BacklogBytes(), resize.size());
  // The resize had not begun: it goes, and the size the peer has stays the picture's.
  EXPECT_EQ(queue.DropBacklog(), 0);
  EXPECT_EQ(queue.BacklogBytes(), 0u);
  EXPECT_EQ(queue.SentWidth(), 300);
  // A picture without its REC_SIZE is the REC_CELLS alone.
  COutgoingQueue cells;
  cells.PushPicture(picture.Greeting(), false);
  EXPECT_EQ(cells.Bytes(), picture.Greeting()->Size() - kSizeRecordBytes);
}

}  // namespace
