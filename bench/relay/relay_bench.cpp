// The relay of the server over loopback TCP, beside what the machine itself allows:
//   - one-cell REC_CELLS from one participant to another through the server, p50 / p99,
//     beside the round trip of a 22-byte ping-pong;
//   - relayed deliveries per second with every participant sending as fast as it can,
//     beside the rate of one write() per 22-byte record;
//   - the same deliveries with every participant speaking the wire extension (confirmed
//     its records, one write in eight a cursor move), beside the plain relay's;
//   - a cursor move from one participant to another, beside the one-cell record's;
//   - the 80 x 200 greeting, from connecting to applied, beside 4 round trips plus the
//     time to copy 32 KB.
// A small program rather than Google Benchmark: the figures are percentiles and rates of
// a running server, printed in one table.
//
// The greeting is timed over --greetings newcomers, before the participants join: first
// newcomers that join one after another and stay, as participants do, then as many that
// each leave before the next one joins.
//
//   bench_relay [--clients 10] [--samples 20000] [--seconds 2] [--greetings 100]

#include <QCoreApplication>
#include <QMetaObject>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "server/listening_socket.h"
#include "records/record_decoder.h"
#include "records/extension_record.h"
#include "records/record_encoder.h"
#include "records/record_table.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kRecordBytes = 22;
constexpr std::size_t kGreetingBytes = 12 + 20 + 2 * 80 * 200;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

int Connect(unsigned port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    std::perror("connect");
    std::exit(1);
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

bool ReadExactly(int fd, std::uint8_t* buffer, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n <= 0) return false;
    buffer += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> OneCell(int x, int y) {
  std::vector<std::uint8_t> b;
  CRecordEncoder::AppendCellsHeader(b, CellRect{x, y, x + 1, y + 1});
  CRecordEncoder::AppendCell(b, MakeCell(0x1F, 'A' + x % 26));
  return b;
}

// A listening socket of the machine's own on 127.0.0.1 and a connection to it.
struct RawPair {
  int client = -1, server = -1;
  RawPair() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    client = Connect(ntohs(a.sin_port));
    server = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::close(listener);
  }
  ~RawPair() {
    ::close(client);
    ::close(server);
  }
};

struct Percentiles {
  double p50, p99;
};
Percentiles Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

Percentiles PingPong(int samples) {
  RawPair pair;
  std::thread echo([&] {
    std::uint8_t b[kRecordBytes];
    while (ReadExactly(pair.server, b, sizeof b)) WriteAll(pair.server, b, sizeof b);
  });
  const std::vector<std::uint8_t> record = OneCell(1, 1);
  std::uint8_t back[kRecordBytes];
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    const auto t0 = Clock::now();
    WriteAll(pair.client, record.data(), record.size());
    ReadExactly(pair.client, back, sizeof back);
    times.push_back(Micros(Clock::now() - t0));
  }
  ::shutdown(pair.client, SHUT_WR);
  echo.join();
  return Of(times);
}

double OneWritePerRecordRate(double seconds) {
  RawPair pair;
  std::atomic<bool> stop{false};
  std::thread drain([&] {
    std::vector<std::uint8_t> b(1 << 16);
    while (::read(pair.server, b.data(), b.size()) > 0) {
    }
  });
  const std::vector<std::uint8_t> record = OneCell(1, 1);
  long count = 0;
  const auto t0 = Clock::now();
  const auto end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
    for (int i = 0; i < 256; ++i) WriteAll(pair.client, record.data(), record.size());
    count += 256;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  ::shutdown(pair.client, SHUT_WR);
  drain.join();
  (void)stop;
  return static_cast<double>(count) / elapsed;
}

// Connects and reads the greeting into a picture; answers the time to applied.
double g_firstByteMicros = 0;  // of the last greeting

double GreetingMicros(unsigned port, int* fdOut) {
  CDocumentCore core;
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 1, 1), CDocumentCore::Origin::kOpened);
  CRecordApplier applier(&core);
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  std::vector<std::uint8_t> b(1 << 16);
  const auto t0 = Clock::now();
  const int fd = Connect(port);
  std::size_t got = 0;
  while (got < kGreetingBytes) {
    const ssize_t n = ::read(fd, b.data(), std::min(b.size(), kGreetingBytes - got));
    if (n <= 0) std::exit(1);
    if (got == 0) g_firstByteMicros = Micros(Clock::now() - t0);
    decoder.Feed(b.data(), static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  const double us = Micros(Clock::now() - t0);
  *fdOut = fd;
  return us;
}

double CopyMicros() {
  std::vector<std::uint8_t> from(32 * 1024, 7), to(32 * 1024);
  const int rounds = 10000;
  const auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    from[static_cast<std::size_t>(i) % from.size()] = static_cast<std::uint8_t>(i);
    std::memcpy(to.data(), from.data(), from.size());
    asm volatile("" : : "r"(to.data()) : "memory");
  }
  return Micros(Clock::now() - t0) / rounds;
}

int Arg(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return fallback;
}

// Waits, at most a few seconds, until the server has count participants on its list.
void AwaitTargets(CListeningSocket* server, std::size_t count) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (server->Hub().TargetCount() != count) {
    if (Clock::now() > end) {
      std::fprintf(stderr, "bench_relay: the server never had %zu participants\n", count);
      std::exit(1);
    }
    std::this_thread::yield();
  }
}

// Counts what a participant reads: relayed one-cell records, and the extension's
// confirmations and cursor moves, however the bytes are cut.
class CStreamCounter {
 public:
  long cells = 0, confirms = 0, cursors = 0;
  void Feed(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (m_nSkip > 0) {
        --m_nSkip;
        continue;
      }
      m_word[m_nHave++] = data[i];
      if (m_nHave < 4) continue;
      m_nHave = 0;
      const std::uint32_t word = m_word[0] | (m_word[1] << 8) | (m_word[2] << 16) | (std::uint32_t{m_word[3]} << 24);
      if (word == static_cast<std::uint32_t>(REC_CELLS)) {
        ++cells;
        m_nSkip = kRecordBytes - 4;
      } else if (IsExtensionWord(word)) {
        if (HeaderKind(word) == EXT_CONFIRM) ++confirms;
        if (HeaderKind(word) == EXT_CURSOR) ++cursors;
        m_nSkip = ExtensionRecordBytes(HeaderPayload(word)) - 4;
      }
    }
  }

 private:
  std::uint8_t m_word[4] = {};
  unsigned m_nHave = 0;
  std::size_t m_nSkip = 0;
};

std::vector<std::uint8_t> CursorMove(int column) {
  std::vector<std::uint8_t> b;
  CExtensionRecord{EXT_CURSOR, {0, column, 3, 0, 0, 0, 0, 0}, {}}.AppendTo(b);
  return b;
}

// A participant that announces the extension and has read its greeting and the answer.
int Announce(unsigned port) {
  int fd = -1;
  GreetingMicros(port, &fd);
  std::vector<std::uint8_t> hello;
  CExtensionRecord{EXT_HELLO, {kExtensionVersion, 0}, {"bench"}}.AppendTo(hello);
  WriteAll(fd, hello.data(), hello.size());
  std::uint8_t header[4];
  if (!ReadExactly(fd, header, sizeof header)) std::exit(1);
  const std::uint32_t word = header[0] | (header[1] << 8) | (header[2] << 16) | (std::uint32_t{header[3]} << 24);
  std::vector<std::uint8_t> rest(ExtensionRecordBytes(HeaderPayload(word)) - 4);
  if (HeaderKind(word) != EXT_HELLO || !ReadExactly(fd, rest.data(), rest.size())) std::exit(1);
  return fd;
}

struct Throughput {
  double rate = 0;  // relayed cells records delivered per second
  long deliveries = 0, expected = 0, confirms = 0, cursors = 0;
};

// Every participant writes one record per write() as fast as it can (with extension, one
// write in eight a cursor move), and reads what the others relay on a thread of its own.
Throughput RunThroughput(const std::vector<int>& fds, double seconds, bool extension) {
  const int clients = static_cast<int>(fds.size());
  std::atomic<bool> sending{true};
  std::atomic<long> sent{0}, cells{0}, confirms{0}, cursors{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    const int fd = fds[static_cast<std::size_t>(i)];
    threads.emplace_back([&, fd, i] {
      const std::vector<std::uint8_t> mine = OneCell(i % 80, 10);
      const std::vector<std::uint8_t> move = CursorMove(i % 80);
      long n = 0;
      auto next = Clock::now();
      while (sending) {
        for (int k = 0; k < 64; ++k) {
          // Cursor moves within the rate the server allows a participant.
          // The clock is read alike in both runs, so that the senders differ in the
          // cursor moves alone.
          if (k % 8 == 0 && Clock::now() >= next) {
            if (extension) WriteAll(fd, move.data(), move.size());
            next += std::chrono::microseconds(10500);
          }
          WriteAll(fd, mine.data(), mine.size());
        }
        n += 64;
      }
      sent += n;
    });
    threads.emplace_back([&, fd] {
      std::vector<std::uint8_t> b(1 << 16);
      pollfd p{fd, POLLIN, 0};
      CStreamCounter counter;
      // Reads until the relay has gone quiet for a while after the senders stopped.
      for (;;) {
        const int r = ::poll(&p, 1, sending ? 100 : 300);
        if (r <= 0) {
          if (!sending) break;
          continue;
        }
        const ssize_t n = ::read(fd, b.data(), b.size());
        if (n <= 0) break;
        counter.Feed(b.data(), static_cast<std::size_t>(n));
      }
      cells += counter.cells;
      confirms += counter.confirms;
      cursors += counter.cursors;
    });
  }
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  sending = false;
  const double sendSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  for (auto& t : threads) t.join();
  Throughput out;
  out.deliveries = cells;
  out.expected = sent * (clients - 1);
  // Counted over the sending time; what the server still relayed after it is in too.
  out.rate = static_cast<double>(out.deliveries) / sendSeconds;
  out.confirms = confirms;
  out.cursors = cursors;
  return out;
}

void Run(unsigned port, int clients, int samples, double seconds, int greetingSamples,
         CListeningSocket* server) {
  const Percentiles rtt = PingPong(samples);
  const double writeRate = OneWritePerRecordRate(seconds);
  const double copy = CopyMicros();

  std::vector<double> greetings, firstBytes;
  std::vector<int> staying(static_cast<std::size_t>(greetingSamples));
  for (int& fd : staying) {
    greetings.push_back(GreetingMicros(port, &fd));
    firstBytes.push_back(g_firstByteMicros);
  }
  for (int fd : staying) ::close(fd);
  AwaitTargets(server, 0);
  const Percentiles greeting = Of(greetings);
  const Percentiles firstByte = Of(firstBytes);

  // Each newcomer leaves before the next joins.
  std::vector<double> leavingGreetings;
  for (int i = 0; i < greetingSamples; ++i) {
    int fd = -1;
    leavingGreetings.push_back(GreetingMicros(port, &fd));
    ::close(fd);
    AwaitTargets(server, 0);
  }
  const Percentiles leaving = Of(leavingGreetings);

  std::vector<int> fds(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) GreetingMicros(port, &fds[static_cast<std::size_t>(i)]);
  AwaitTargets(server, static_cast<std::size_t>(clients));

  // Latency: 0 writes, 1 reads; the others drain on a thread of their own.
  std::atomic<bool> stop{false};
  std::thread drain([&] {
    std::vector<pollfd> p;
    for (int i = 2; i < clients; ++i) p.push_back({fds[static_cast<std::size_t>(i)], POLLIN, 0});
    std::vector<std::uint8_t> b(1 << 16);
    for (;;) {
      if (::poll(p.data(), p.size(), 50) <= 0) {
        if (stop) break;  // quiet after the last sample
        continue;
      }
      for (auto& e : p)
        if (e.revents & POLLIN) (void)!::read(e.fd, b.data(), b.size());
    }
  });
  const std::vector<std::uint8_t> record = OneCell(3, 4);
  std::uint8_t back[kRecordBytes];
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    const auto t0 = Clock::now();
    WriteAll(fds[0], record.data(), record.size());
    if (!ReadExactly(fds[1], back, sizeof back)) std::exit(1);
    times.push_back(Micros(Clock::now() - t0));
  }
  stop = true;
  drain.join();
  const Percentiles relay = Of(times);

  const Throughput plain = RunThroughput(fds, seconds, false);

  // The same with every participant speaking the wire extension: each is confirmed its
  // records, and one write in eight is a cursor move the others are told of.
  for (int fd : fds) ::close(fd);
  AwaitTargets(server, 0);
  std::vector<int> speaking(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) speaking[static_cast<std::size_t>(i)] = Announce(port);
  AwaitTargets(server, static_cast<std::size_t>(clients));
  // What the welcomes and joins brought is read before anything is timed.
  for (int fd : speaking) {
    std::vector<std::uint8_t> b(1 << 16);
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 200) > 0 && ::read(fd, b.data(), b.size()) > 0) {
    }
  }
  // A cursor move from 0 to 1, both speaking, beside the cells above.
  std::vector<double> cursorTimes, pacedCellTimes;
  {
    std::atomic<bool> quiet{false};
    std::thread drain([&] {
      std::vector<pollfd> p;
      for (int i = 2; i < clients; ++i) p.push_back({speaking[static_cast<std::size_t>(i)], POLLIN, 0});
      std::vector<std::uint8_t> b(1 << 16);
      while (!quiet) {
        if (::poll(p.data(), p.size(), 50) <= 0) continue;
        for (auto& e : p)
          if (e.revents & POLLIN) (void)!::read(e.fd, b.data(), b.size());
      }
    });
    // Paced within the rate the server allows a participant, a one-cell record and a
    // cursor move in turn, so that both are timed alike; the record's answer (its
    // confirmation) is read by the mover before the next.
    const std::vector<std::uint8_t> move = CursorMove(5);
    const std::vector<std::uint8_t> cellRecord = OneCell(3, 4);
    std::vector<std::uint8_t> back(move.size()), confirm(12);
    for (int i = 0; i < 2 * std::min(samples / 8, 200); ++i) {
      const bool isCursor = i % 2 == 1;
      const std::vector<std::uint8_t>& out = isCursor ? move : cellRecord;
      const auto t0 = Clock::now();
      WriteAll(speaking[0], out.data(), out.size());
      if (!ReadExactly(speaking[1], back.data(), isCursor ? move.size() : kRecordBytes)) std::exit(1);
      (isCursor ? cursorTimes : pacedCellTimes).push_back(Micros(Clock::now() - t0));
      if (!isCursor && !ReadExactly(speaking[0], confirm.data(), confirm.size())) std::exit(1);
      std::this_thread::sleep_for(std::chrono::microseconds(10500));
    }
    quiet = true;
    drain.join();
  }
  const Percentiles cursor = Of(cursorTimes);
  const Percentiles pacedCell = Of(pacedCellTimes);
  const Throughput withExtension = RunThroughput(speaking, seconds, true);
  const long deliveries = plain.deliveries;
  const long expected = plain.expected;
  const double deliveryRate = plain.rate;
  for (int fd : speaking) ::close(fd);


  std::printf("relay over 127.0.0.1, %d participants\n", clients);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us\n", "22-byte ping-pong round trip (baseline)", rtt.p50, rtt.p99);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us   (%.2fx / %.2fx the round trip)\n",
              "one-cell REC_CELLS, writer to another reader", relay.p50, relay.p99, relay.p50 / rtt.p50,
              relay.p99 / rtt.p50);
  std::printf("  %-48s %12.0f records/s\n", "one write() per 22-byte record (baseline)", writeRate);
  std::printf("  %-48s %12.0f deliveries/s (%.2fx the baseline; %ld of %ld delivered)\n",
              "relayed deliveries, all sending at once", deliveryRate, deliveryRate / writeRate, deliveries,
              expected);
  std::printf("  %-48s %12.0f deliveries/s (%.2fx the plain relay; %ld of %ld delivered; %ld confirmations, %ld "
              "cursor moves)\n",
              "  the same, with confirmations and cursors", withExtension.rate, withExtension.rate / deliveryRate,
              withExtension.deliveries, withExtension.expected, withExtension.confirms, withExtension.cursors);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us\n", "one-cell REC_CELLS paced, both speaking", pacedCell.p50,
              pacedCell.p99);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us   (%.2fx the paced cell's p50)\n",
              "a cursor move paced alike, mover to another", cursor.p50, cursor.p99, cursor.p50 / pacedCell.p50);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us   (goal p50 %.1f us = 4 x %.1f + copy %.1f)\n",
              "80 x 200 greeting, connect to applied", greeting.p50, greeting.p99, 4 * rtt.p50 + copy,
              rtt.p50, copy);
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us   (%zu newcomers that stay)\n",
              "  of which connect to its first byte", firstByte.p50, firstByte.p99, greetings.size());
  std::printf("  %-48s p50 %8.1f us   p99 %8.1f us\n", "  the same, each after the last one left", leaving.p50,
              leaving.p99);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int clients = std::max(2, Arg(argc, argv, "--clients", 10));
  const int samples = std::max(100, Arg(argc, argv, "--samples", 20000));
  const double seconds = std::max(1, Arg(argc, argv, "--seconds", 2));
  const int greetingSamples = std::max(10, Arg(argc, argv, "--greetings", 100));
  CRowCellGrid picture(80, 200);
  CListeningSocket server(picture);
  if (!server.Create(0, "127.0.0.1") || !server.Listen(128)) {
    std::fprintf(stderr, "bench_relay: cannot listen on 127.0.0.1\n");
    return 1;
  }
  const unsigned port = server.GetPort();
  std::thread bench([&] {
    Run(port, clients, samples, seconds, greetingSamples, &server);
    QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  });
  const int status = QCoreApplication::exec();
  bench.join();
  return status;
}
