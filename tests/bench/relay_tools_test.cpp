#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "baseline_relay.h"
#include "loopback.h"
#include "record_counter.h"
#include "record_size.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Ints(std::initializer_list<std::int32_t> values) {
  Bytes out;
  for (const std::int32_t v : values) wire::AppendInt(out, v);
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(RecordSize, FollowsFromTheTagAndTheRectangle) {
  struct Case {
    Bytes head;
    std::optional<std::uint64_t> size;
  } cases[] = {
      {Ints({0}), 4},
      {Ints({1, 80, 200}), 12},
      {Ints({4, 10}), 8},
      {Ints({3}), 4},
      {Ints({-7}), 4},
      {Ints({2, 5, 2, 6, 3}), 22},
      {Ints({2, 0, 0, 80, 200}), 32020},
      {Ints({2, 5, 5, 5, 9}), 20},           // empty
      {Ints({2, 6, 3, 5, 2}), 20},           // inverted: no cells
      {Ints({2, 0, 0, 65536, 65536}), 20 + 2ull * 65536 * 65536},
      {Ints({2, 0, 0}), std::nullopt},      // head not whole yet
      {Bytes{2, 0}, std::nullopt},
      // The extension: a header word, then the payload three bytes to a word.
      {Bytes{0, 0, 5, 0xE5}, 4},
      {Bytes{1, 0, 2, 0xE5}, 8},
      {Bytes{4, 0, 2, 0xE5}, 12},
      {Bytes{13, 0, 1, 0xE5}, 24},
      {Bytes{0xFF, 0xFF, 6, 0xE5}, 4 + 4 * 21845ull},
      {Bytes{2, 0, 0, 0xE4}, 4},  // not the marker: an unassigned tag
  };
  for (const Case& c : cases) EXPECT_EQ(wire::RecordSize(c.head.data(), c.head.size()), c.size);
}

TEST(ExtensionWords, AreTheEditorsBytes) {
  EXPECT_EQ(wire::ExtHello("Ann"), (Bytes{0x0D, 0, 1, 0xE5, 1, 0, 0, 0xE5, 0, 0, 0, 0xE5, 0, 0, 3, 0xE5, 0, 0x41,
                                          0x6E, 0xE5, 0x6E, 0, 0, 0xE5}));
  const Bytes cursor = wire::ExtCursor(0x102, 7);
  ASSERT_EQ(cursor.size(), 4 + 4 * 11u);  // eight ints
  EXPECT_EQ(Bytes(cursor.begin(), cursor.begin() + 12), (Bytes{32, 0, 3, 0xE5, 0, 0, 0, 0xE5, 0, 2, 1, 0xE5}));
  EXPECT_EQ(*wire::RecordSize(cursor.data(), 4), cursor.size());
}

// A greeting, two deliveries, a record of no tag anyone knows and REC_TERMINATE, fed in
// pieces of every size from 1 byte up: the counts never depend on where reads split.
// Records of the extension among them (the answer to an announcement, a confirmation, a
// cursor move whose payload words hold a cell record's tag) are passed over whole.
TEST(RecordCounter, CountsTheSameHoweverTheStreamIsSplit) {
  const Bytes cells(2 * 3 * 2, 0x41);
  const Bytes confirm{4, 0, 2, 0xE5, 3, 0, 0, 0xE5, 0, 0, 0, 0xE5};
  const Bytes stream = Join({wire::GreetingHead(3, 2), cells, wire::ExtHello("srv"), wire::OneCell(1, 1, 0x1F41),
                             confirm, Ints({7}), wire::ExtCursor(2, 2), wire::OneCell(2, 0, 0x1F42), Ints({4, 1}),
                             wire::ExtCursor(1, 0), Ints({0})});
  for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
    CRecordCounter counter;
    for (std::size_t at = 0; at < stream.size(); at += piece)
      counter.Feed(stream.data() + at, std::min(piece, stream.size() - at));
    EXPECT_TRUE(counter.Greeted()) << piece;
    EXPECT_EQ(counter.Deliveries(), 2u) << piece;
    EXPECT_TRUE(counter.Answered()) << piece;
    EXPECT_EQ(counter.Cursors(), 2u) << piece;
    EXPECT_EQ(counter.Extensions(), 4u) << piece;
    EXPECT_TRUE(counter.Terminated()) << piece;
    EXPECT_EQ(counter.Bytes(), stream.size());
  }
  CRecordCounter half;
  half.Feed(stream.data(), wire::GreetingHead(3, 2).size() + cells.size() - 1);
  EXPECT_FALSE(half.Greeted());
}

// Reads until want bytes have come, at most a few seconds.
Bytes Receive(int fd, std::size_t want) {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::uint8_t buffer[65536];
  while (got.size() < want && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

// Nothing more comes for a moment.
bool Quiet(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 200) == 0;
}

class BaselineRelay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_relay.LoadPicture("", 3, 2, &error)) << error;
    m_port = m_relay.Listen(0);
    ASSERT_NE(m_port, 0u);
    m_thread = std::thread([this] { m_relay.Run(m_stop); });
  }
  void TearDown() override {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  Bytes Greeting(const Bytes& cells) const { return Join({wire::GreetingHead(3, 2), cells}); }

  CBaselineRelay m_relay;
  unsigned m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Every other participant gets the cell and row records once, byte for byte, the sender
// none; what only a server may send, or nobody, goes nowhere; and a newcomer's greeting
// holds what was relayed before it.
TEST_F(BaselineRelay, RelaysToTheOthersAndGreetsWithWhatItRelayed) {
  Bytes blank;
  for (int i = 0; i < 6; ++i) blank.insert(blank.end(), {0x07, 0x20});
  const int a = ConnectLoopback(m_port, false), b = ConnectLoopback(m_port, false);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(Receive(a, Greeting(blank).size()), Greeting(blank));
  EXPECT_EQ(Receive(b, Greeting(blank).size()), Greeting(blank));

  const Bytes cell = wire::OneCell(2, 1, 0x411F);
  const Bytes sent = Join({Ints({1, 9, 9}), cell, Ints({3}), Ints({4, 0})});
  ASSERT_TRUE(WriteAll(a, sent.data(), sent.size()));
  const Bytes relayed = Join({cell, Ints({4, 0})});
  EXPECT_EQ(Receive(b, relayed.size()), relayed);
  EXPECT_TRUE(Quiet(a));
  EXPECT_TRUE(Quiet(b));

  // The row inserted at 0 pushed the cell's row, the bottom one, out of the picture.
  const int c = ConnectLoopback(m_port, false);
  ASSERT_GE(c, 0);
  EXPECT_EQ(Receive(c, Greeting(blank).size()), Greeting(blank));

  const Bytes second = wire::OneCell(0, 1, 0x4242);
  ASSERT_TRUE(WriteAll(c, second.data(), second.size()));
  EXPECT_EQ(Receive(a, second.size()), second);
  EXPECT_EQ(Receive(b, second.size()), second);
  Bytes changed = blank;
  changed[6] = 0x42;
  changed[7] = 0x42;
  const int d = ConnectLoopback(m_port, false);
  ASSERT_GE(d, 0);
  EXPECT_EQ(Receive(d, Greeting(changed).size()), Greeting(changed));
  for (const int fd : {a, b, c, d}) ::close(fd);
}

// A receiver that does not read stops the relay reading its sender once its queue is
// over the bound: the sender's writes stall long before 64 MB, and what it did send all
// arrives once the receiver reads.
TEST_F(BaselineRelay, StopsReadingSendersWhileAQueueIsOverItsBound) {
  const int a = ConnectLoopback(m_port, true), b = ConnectLoopback(m_port, false);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const std::size_t greeting = Greeting(Bytes(12)).size();
  ASSERT_EQ(Receive(b, greeting).size(), greeting);
  Bytes chunk;
  for (int i = 0; i < 1000; ++i) {
    const Bytes r = wire::OneCell(i % 3, i % 2, static_cast<std::uint16_t>(i));
    chunk.insert(chunk.end(), r.begin(), r.end());
  }
  std::size_t sent = 0;
  auto stalledSince = std::chrono::steady_clock::now();
  while (sent < 64u << 20 && std::chrono::steady_clock::now() - stalledSince < std::chrono::milliseconds(500)) {
    const std::size_t at = sent % chunk.size();
    const ssize_t n = ::send(a, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      stalledSince = std::chrono::steady_clock::now();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_LT(sent, 64u << 20);
  sent -= sent % wire::kOneCellRecord;  // a record cut short is never relayed
  EXPECT_EQ(Receive(b, sent).size(), sent);
  ::close(a);
  ::close(b);
}

}  // namespace
