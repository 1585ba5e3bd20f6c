// The server (quorvel --serve, the real program) beside a minimal single-threaded epoll
// relay (bench_baseline_relay), both as processes of their own on 127.0.0.1, under the
// same load one after the other. Deliveries are counted where they arrive, per receiver;
// a run in which anybody was cut off or got less than was sent to it says FAIL.
//
//   bench_relay [--quick] [--phases LIST] [--samples N] [--seconds S] [--rounds R]
//               [--big SIDE]
//
// LIST picks phases by name, comma-separated: fanout,flat,greeting,idle,limit,join,
// extension,spectators,sleeper (all). The extension phase measures the editor's wire
// extension (confirmations, cursor moves) against plain copies on the server alone, the
// spectators phase the server with 200 WebSockets of its web page against none, the
// sleeper phase N flat out with one more participant that never reads against without.
// The timed phases (one to many, greetings, joins) run R rounds (3), the server and the
// baseline taking turns, and show the median of each figure over the rounds. --quick
// scales every phase down (one round, fewer samples, 1 s flat out, smaller crowds and a
// 1000 x 1000 picture) for a look in well under a minute.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_table.h"
#include "crowd.h"
#include "loopback.h"
#include "record_counter.h"
#include "record_size.h"
#include "relay_process.h"
#include "spectators.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::vector<std::size_t> receivers{10, 50, 200, 1000};
  std::vector<std::size_t> flatOut{50, 200};
  int samples = 1000;
  double seconds = 3;
  int bigSide = 4000;
  std::size_t idle = 1000;
  std::size_t limitCrowd = 2000;
  std::size_t joinCrowd = 5000;
  int joins = 100;
  int rounds = 3;  // of the timed phases, the two relays taking turns; medians shown
  std::string phases = "fanout,flat,greeting,idle,limit,join,extension,spectators,sleeper";
};

// Must stay on the steady clock: the values are subtracted from the crowd's arrival stamps, and
// CursorMoves turns one back into a Clock::time_point to sleep until.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// An empty unit leaves out the space as well: 12.34 with one digit and "us" gives "12.3 us", 3
// with no digits and "" gives "3".
std::string Fixed(double v, int digits, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s%s", digits, v, *unit ? " " : "", unit);
  return text;
}

// CPU time per delivery, given in ns: paced runs cost microseconds, flat-out ones less.
std::string Cpu(double ns) { return ns >= 1000 ? Fixed(ns / 1000, 1, "us") : Fixed(ns, 1, "ns"); }

// A failed run can leave a figure at 0, so a divisor that is not positive gives "-" instead of an
// infinite ratio. 150 against 100 gives "1.50x".
std::string Ratio(double a, double b) {
  if (b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", a / b);
  return text;
}

// Takes a copy because it sorts. The index is q times the count, cut to a whole number and held to
// the last element: of 3 rounds the median is index 1, of 4 it is index 2, the upper of the middle
// two, and of 10 samples the p99 is the largest. No samples give 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// One of the two relays, started afresh for each phase so that its peak memory and CPU
// belong to that phase alone.
struct Relay {
  // Shown in messages on stderr only; the table's columns do not use it.
  const char* name;
  std::string program;
  // Decides only the arguments: the baseline is started without any unless a file or further ones
  // are given.
  bool server;  // quorvel --serve rather than the baseline

  // The caller owns the process and gets the port through the reference. A relay that does not
  // start ends the whole bench, so callers need not check for null or for port 0.
  std::unique_ptr<CRelayProcess> Start(unsigned& port, const std::string& file = "", int width = 80,
                                       long softFiles = 0, long hardFiles = 0,
                                       const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args;
    // Port 0 lets the system choose a free one, so a relay started right after another does not
    // meet a port still in use.
    if (server) args = {"--serve", "0", "--bind", "127.0.0.1"};
    // Width goes along only with a file; without one both relays keep their own default size and
    // the width argument has no effect.
    if (!file.empty()) args.insert(args.end(), {file, "--width", std::to_string(width)});
    args.insert(args.end(), more.begin(), more.end());
    auto p = std::make_unique<CRelayProcess>();
    port = p->Start(program, args, softFiles, hardFiles);
    if (port == 0) {
      std::fprintf(stderr, "bench_relay: %s did not start (%s)\n", name, program.c_str());
      std::exit(1);
    }
    return p;
  }

  // The server with its spectators' web page on a port of the system's choosing too.
  std::unique_ptr<CRelayProcess> StartWeb(unsigned& port, unsigned& webPort) const {
    // The relay's own port is known once Start returns; the web page's is then looked for by the
    // words that announce it.
    auto p = Start(port, "", 80, 0, 0, {"--web", "0", "--web-bind", "127.0.0.1"});
    webPort = p->NextPort("web page on port ");
    if (webPort == 0) {
      std::fprintf(stderr, "bench_relay: %s did not say its web page's port\n", name);
      std::exit(1);
    }
    return p;
  }
};

// A newcomer: connect, read the greeting whole, then leave, or stay with its socket in
// *stay. Times in microseconds.
struct Greeting {
  // Becomes true only when the greeting arrived whole; the times are meaningful only then.
  bool ok = false;
  double firstByte = 0, whole = 0;
};

// When the connection fails, *stay is left untouched, so the caller has to preset it; otherwise it
// receives the socket even if the greeting failed, and closing it is up to the caller.
Greeting Newcomer(unsigned port, int* stay = nullptr) {
  Greeting g;
  const std::int64_t t0 = NowNs();
  const int fd = ConnectLoopback(port, true);
  if (fd < 0) return g;
  CRecordCounter counter;
  // A buffer of 1 MiB takes a big picture's greeting in few reads, so the bench's own system calls
  // weigh little in the time.
  std::vector<std::uint8_t> buffer(1 << 20);
  // Gives up after 30 s, so that a relay that accepts but never finishes its greeting cannot hang
  // the run.
  const std::int64_t end = t0 + 30'000'000'000;
  while (!counter.Greeted() && !counter.Terminated() && NowNs() < end) {
    pollfd p{fd, POLLIN, 0};
    // Waits in slices of 100 ms so that the loop looks at the deadline even when nothing comes. A
    // timeout and an interrupted call are both simply tried again.
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // Closed by the relay, or an error: the loop ends and g.ok comes out false unless the greeting
    // was complete.
    if (n <= 0) break;
    // Has to stand before Feed, which is what makes the byte count move away from 0.
    if (counter.Bytes() == 0) g.firstByte = static_cast<double>(NowNs() - t0) / 1e3;
    counter.Feed(buffer.data(), static_cast<std::size_t>(n));
  }
  // Set on failure too, where it is the time until giving up; g.ok tells the two apart.
  g.whole = static_cast<double>(NowNs() - t0) / 1e3;
  g.ok = counter.Greeted();
  if (stay != nullptr) *stay = fd;
  else ::close(fd);
  return g;
}

// The member pointer picks the field, so one function serves every result type whose figures are
// doubles. Failed runs are counted in as well; the Median overloads carry their failure in ok.
template <typename T>
double MedianOf(const std::vector<T>& runs, double T::*field) {
  std::vector<double> v;
  for (const T& r : runs) v.push_back(r.*field);
  return Percentile(v, 0.5);
}

// Waits, at most timeoutMs, until done() holds; answers whether it did.
bool Await(const std::function<bool()>& done, int timeoutMs) {
  // The condition is looked at before the deadline, so one that already holds succeeds even with a
  // timeout of 0.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    // This step does not coarsen the latencies, as they are computed from the crowd's arrival
    // stamps and not from the moment the wait ends.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// For each record, first is its earliest arrival at a receiver and last its latest; the
// percentiles run over the records.
struct Latency {
  bool ok = true;
  double firstP50 = 0, firstP99 = 0, lastP50 = 0, lastP99 = 0, cpuPerDelivery = 0;  // us; ns
};

// One sender, n receivers, one one-cell record at a time; the next goes when every
// receiver has the last one.
Latency Fanout(CRelayProcess& process, unsigned port, const char* name, std::size_t n, int samples) {
  CCrowd crowd(port, static_cast<int>(std::min<std::size_t>(4, n)));
  Latency result;
  // One more than the receivers: participant 0 sends, participants 1 to n receive.
  if (!crowd.Join(n + 1)) {
    std::fprintf(stderr, "bench_relay: %s: not every receiver was greeted\n", name);
    result.ok = false;
    return result;
  }
  std::vector<double> first, last;
  const int sender = crowd.Fd(0);
  // Read after everybody has joined, so the cost of the greetings is not charged to the
  // deliveries.
  const double cpu0 = process.CpuSeconds();
  for (int s = 0; s < samples; ++s) {
    // Column and character change with each record: s = 300 gives column 60 and the value 0x412C.
    // No record is thus a repeat of the one before.
    const std::vector<std::uint8_t> record =
        wire::OneCell(s % 80, 100, static_cast<std::uint16_t>(0x4100 + (s & 0xFF)));
    // Taken before the write, so the time the sender spends in it belongs to the latency.
    const std::int64_t t0 = NowNs();
    // The crowd's count runs on from the first record, so the target does too: with 50 receivers
    // the third record is complete at 150 deliveries. This needs a crowd of its own, with nothing
    // delivered before.
    const std::uint64_t want = static_cast<std::uint64_t>(s + 1) * n;
    // Being cut off also ends the wait, since the count could then never be reached; that is why
    // it is asked once more after Await. A record gets 5 s.
    if (!WriteAll(sender, record.data(), record.size()) ||
        !Await([&] { return crowd.Deliveries() >= want || crowd.CutOff() > 0; }, 5000) ||
        crowd.CutOff() > 0) {
      result.ok = false;
      break;
    }
    // Starting values that the first receiver replaces in both cases.
    std::int64_t a = INT64_MAX, b = 0;
    // Starts at 1 because the sender's own stamp says nothing about this record.
    for (std::size_t i = 1; i <= n; ++i) {
      a = std::min(a, crowd.LastArrivalNs(i));
      b = std::max(b, crowd.LastArrivalNs(i));
    }
    first.push_back(static_cast<double>(a - t0) / 1e3);
    last.push_back(static_cast<double>(b - t0) / 1e3);
  }
  // Covers the deliveries of a record that failed midway too, and so does the count it is divided
  // by below.
  const double cpu = process.CpuSeconds() - cpu0;
  result.firstP50 = Percentile(first, 0.5);
  result.firstP99 = Percentile(first, 0.99);
  result.lastP50 = Percentile(last, 0.5);
  result.lastP99 = Percentile(last, 0.99);
  // For example 0.2 s of CPU over 50 000 deliveries is 4000 ns, which Cpu shows as "4.0 us".
  // Without deliveries it is 0.
  result.cpuPerDelivery = crowd.Deliveries() > 0 ? 1e9 * cpu / static_cast<double>(crowd.Deliveries()) : 0;
  return result;
}

// Starts a fresh relay for this one measurement. The crowd lives in the inner call, so it is gone
// before the process is let go.
Latency Fanout(const Relay& relay, std::size_t n, int samples) {
  unsigned port = 0;
  auto process = relay.Start(port);
  return Fanout(*process, port, relay.name, n, samples);
}

// least and most are the shares of the worst and the best served participant, measured against
// what the others sent.
struct FlatOut {
  bool ok = true;
  double perSecond = 0, cpuPerDelivery = 0, least = 0, most = 0;  // cpu in ns, shares in %
  std::size_t cutOff = 0;
  std::uint64_t cursorsSent = 0, cursors = 0;  // moves sent, and received over everybody
  long peakRssKb = 0;
};

// Everybody sends one-cell records as fast as the relay takes them for the given time;
// then every receiver is awaited until it has what the others sent or nothing comes.
// Speaking the extension, everybody moves its cursor among the cells too.
FlatOut Flood(CRelayProcess& process, unsigned port, const char* name, std::size_t n, double seconds,
              bool extension = false, std::size_t sleepers = 0) {
  // Participants that join first and then never read, with buffers that fill at once.
  std::vector<int> asleep;
  for (std::size_t i = 0; i < sleepers; ++i) asleep.push_back(ConnectLoopback(port, true, 4096));
  CCrowd crowd(port, 4, extension);
  FlatOut result;
  if (!crowd.Join(n)) result.ok = false;
  if (std::count(asleep.begin(), asleep.end(), -1) > 0) result.ok = false;
  const double cpu0 = process.CpuSeconds();
  const long pressures = TcpMemoryPressures();
  const std::int64_t t0 = NowNs();
  crowd.StartSending();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  if (!crowd.StopSending()) result.ok = false;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < n; ++i) total += crowd.SentOf(i);
  auto arrived = [&] {
    for (std::size_t i = 0; i < n; ++i)
      if (!crowd.CutOffOf(i) && crowd.DeliveriesOf(i) < total - crowd.SentOf(i)) return false;
    return true;
  };
  // Quiet for 3 s, or 60 s in all, ends the wait.
  std::uint64_t seen = crowd.Deliveries();
  auto quietSince = Clock::now();
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (!arrived() && Clock::now() < end && Clock::now() - quietSince < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (crowd.Deliveries() != seen) {
      seen = crowd.Deliveries();
      quietSince = Clock::now();
    }
  }
  if (!arrived()) {
    std::uint64_t missing = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!crowd.CutOffOf(i)) missing += total - crowd.SentOf(i) - std::min(total - crowd.SentOf(i), crowd.DeliveriesOf(i));
    std::fprintf(stderr, "bench_relay: %s, %zu flat out: %llu deliveries to participants still connected never came\n",
                 name, n, static_cast<unsigned long long>(missing));
  }
  if (TcpMemoryPressures() > pressures)
    std::fprintf(stderr, "bench_relay: %s, %zu flat out: the kernel ran short of TCP memory (its drops and "
                 "retransmit timeouts slow any relay)\n", name, n);
  result.peakRssKb = process.PeakRssKb();
  const double cpu = process.CpuSeconds() - cpu0;
  std::int64_t lastArrival = t0;
  result.least = 1e9;
  for (std::size_t i = 0; i < n; ++i) {
    lastArrival = std::max(lastArrival, crowd.LastArrivalNs(i));
    const std::uint64_t expected = total - crowd.SentOf(i);
    const double share = expected > 0 ? 100.0 * static_cast<double>(crowd.DeliveriesOf(i)) / static_cast<double>(expected) : 100.0;
    result.least = std::min(result.least, share);
    result.most = std::max(result.most, share);
  }
  for (const int fd : asleep)
    if (fd >= 0) ::close(fd);
  result.cutOff = crowd.CutOff();
  result.cursorsSent = crowd.CursorsSent();
  result.cursors = crowd.Cursors();
  const auto delivered = static_cast<double>(crowd.Deliveries());
  result.perSecond = lastArrival > t0 ? delivered / (static_cast<double>(lastArrival - t0) / 1e9) : 0;
  result.cpuPerDelivery = delivered > 0 ? 1e9 * cpu / delivered : 0;
  if (result.cutOff > 0 || result.least < 100.0) result.ok = false;
  return result;
}

FlatOut Flood(const Relay& relay, std::size_t n, double seconds) {
  unsigned port = 0;
  auto process = relay.Start(port);
  return Flood(*process, port, relay.name, n, seconds);
}

// Both pairs come from the same run and the same receivers, so the time of a cell is the yardstick
// for the time of a cursor move.
struct CursorTimes {
  bool ok = true;
  double cellP50 = 0, cellP99 = 0, cursorP50 = 0, cursorP99 = 0;  // us, until the last receiver
};

// One sender and n receivers, all of the extension: a one-cell record, then a cursor
// move, each awaited at every receiver before the next; paced below the server's limit
// of cursor moves.
CursorTimes CursorMoves(const Relay& relay, std::size_t n, int samples) {
  unsigned port = 0;
  auto process = relay.Start(port);
  // The last argument makes the whole crowd speak the extension; a plain crowd would have no
  // cursor moves to count.
  CCrowd crowd(port, static_cast<int>(std::min<std::size_t>(4, n)), true);
  CursorTimes result;
  if (!crowd.Join(n + 1)) {
    std::fprintf(stderr, "bench_relay: %s: not every receiver was greeted and answered\n", relay.name);
    result.ok = false;
    return result;
  }
  // Takes the stamp getter as a member pointer, so cells and cursor moves are measured in the same
  // way over receivers 1 to n.
  auto lastOf = [&](auto arrival) {
    std::int64_t last = 0;
    for (std::size_t i = 1; i <= n; ++i) last = std::max(last, (crowd.*arrival)(i));
    return last;
  };
  std::vector<double> cell, cursor;
  const int sender = crowd.Fd(0);
  for (int s = 0; s < samples && result.ok; ++s) {
    // The pace is counted from here: each round lasts at least 12.5 ms including its waits, and
    // one that took longer goes on without sleeping.
    const std::int64_t started = NowNs();
    const std::vector<std::uint8_t> record =
        wire::OneCell(s % 80, 100, static_cast<std::uint16_t>(0x4100 + (s & 0xFF)));
    // Targets are set from the present counts, separately for cells and for moves, and before
    // either is sent, so no arrival of this round can be counted into them.
    const std::uint64_t cells = crowd.Deliveries() + n, cursors = crowd.Cursors() + n;
    std::int64_t t0 = NowNs();
    result.ok = WriteAll(sender, record.data(), record.size()) &&
                Await([&] { return crowd.Deliveries() >= cells || crowd.CutOff() > 0; }, 5000) && crowd.CutOff() == 0;
    if (!result.ok) break;
    cell.push_back(static_cast<double>(lastOf(&CCrowd::LastArrivalNs) - t0) / 1e3);
    // Runs over the default picture of 80 x 200: s = 250 gives 10 and 50.
    const std::vector<std::uint8_t> move = wire::ExtCursor(s % 80, s % 200);
    // Started anew so that the cell just awaited is not part of the cursor's time.
    t0 = NowNs();
    result.ok = WriteAll(sender, move.data(), move.size()) &&
                Await([&] { return crowd.Cursors() >= cursors || crowd.CutOff() > 0; }, 5000) && crowd.CutOff() == 0;
    if (!result.ok) break;
    cursor.push_back(static_cast<double>(lastOf(&CCrowd::LastCursorNs) - t0) / 1e3);
    // 80 moves a second at most: the server ends a copy that moves more than 100.
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(started + 12'500'000)));
  }
  // Percentiles still follow from the rounds that succeeded; with none they are 0, and ok marks
  // them as failed.
  if (!result.ok) std::fprintf(stderr, "bench_relay: %s: a cursor move or cell did not reach everybody\n", relay.name);
  result.cellP50 = Percentile(cell, 0.5);
  result.cellP99 = Percentile(cell, 0.99);
  result.cursorP50 = Percentile(cursor, 0.5);
  result.cursorP99 = Percentile(cursor, 0.99);
  return result;
}

struct GreetingTimes {
  bool ok = true;
  double firstByte = 0, whole = 0;
};

// One process serves all the samples, and each newcomer has left before the next connects, so they
// do not compete for the relay.
GreetingTimes Greetings(const Relay& relay, const std::string& file, int width, int samples) {
  unsigned port = 0;
  auto process = relay.Start(port, file, width);
  std::vector<double> first, whole;
  GreetingTimes result;
  for (int i = 0; i < samples; ++i) {
    const Greeting g = Newcomer(port);
    if (!g.ok) result.ok = false;
    // Failed attempts stay among the samples, possibly as 0; the result is then marked through ok.
    first.push_back(g.firstByte);
    whole.push_back(g.whole);
  }
  result.firstByte = Percentile(first, 0.5);
  result.whole = Percentile(whole, 0.5);
  return result;
}

// Memory in KB and threads are growth per connection; the two figures for leaving are seconds for
// the whole crowd.
struct Idle {
  bool ok = true;
  double kbPerConnection = 0, threadsPerConnection = 0, leaveSeconds = 0, leaveCpu = 0;
};

// n participants that are greeted and then idle; then all of them leave at once, and the
// time runs until the relay has closed every one of their sockets.
Idle IdleCrowd(const Relay& relay, std::size_t n) {
  unsigned port = 0;
  auto process = relay.Start(port);
  // Lets the relay finish starting up, so memory and threads it takes for itself are in the
  // baseline and not charged to the connections.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The descriptor count has a second use: coming back down to it is the sign that every
  // connection has been closed.
  const long rss0 = process->RssKb(), threads0 = process->Threads(), files0 = process->Descriptors();
  Idle result;
  CCrowd crowd(port, 4);
  if (!crowd.Join(n)) result.ok = false;
  // Gives the relay time to finish what the last greetings set off before its size is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Growth over the crowd: 8000 KB more with 1000 connected is 8 KB each.
  result.kbPerConnection = static_cast<double>(process->RssKb() - rss0) / static_cast<double>(n);
  result.threadsPerConnection = static_cast<double>(process->Threads() - threads0) / static_cast<double>(n);
  // CPU is read before the leaving begins, while the clock starts once LeaveAll has returned, so
  // the bench's own work of leaving is not in the time.
  const double cpu0 = process->CpuSeconds();
  crowd.LeaveAll();
  const std::int64_t t0 = NowNs();
  // A relay that died must end the wait too, whatever its descriptor count then reads; the check
  // of Alive below turns that case into a failure.
  if (!Await([&] { return process->Descriptors() <= files0 || !process->Alive(); }, 30000)) result.ok = false;
  result.leaveSeconds = static_cast<double>(NowNs() - t0) / 1e9;
  result.leaveCpu = process->CpuSeconds() - cpu0;
  if (!process->Alive()) result.ok = false;
  return result;
}

// Fails unless proven otherwise, so the early return for a relay that died needs to set the text
// only.
struct Limited {
  bool ok = false;
  std::string what;
};

// n participants joining a relay whose soft descriptor limit is 1024 (hard 4096).
Limited UnderLimit(const Relay& relay, std::size_t n) {
  unsigned port = 0;
  // The width is a filler without a file; the last two arguments are the soft and the hard
  // descriptor limit.
  auto process = relay.Start(port, "", 80, 1024, 4096);
  Limited result;
  CCrowd crowd(port, 4);
  const bool joined = crowd.Join(n);
  // One more connection while the crowd is still there shows whether the relay goes on accepting,
  // which the count of those greeted would not tell.
  const bool served = Newcomer(port).ok;
  const std::size_t greeted = crowd.Greeted();
  // A process that is dying (writing its core) still counts as running for a moment.
  if (!joined || !served) Await([&] { return !process->Alive(); }, 3000);
  // Asked first, because how the process ended says more than a count that fell short.
  if (!process->Alive()) {
    result.what = process->Ending() + " after " + std::to_string(greeted) + " greeted";
    return result;
  }
  result.ok = greeted == n && served;
  result.what = std::to_string(greeted) + " of " + std::to_string(n) + " greeted" + (served ? "" : ", then nobody");
  return result;
}

// Both in microseconds: whole is the median time to a complete greeting, cpu the relay's CPU time
// for one join.
struct Join {
  bool ok = true;
  double whole = 0, cpu = 0;
};

// Newcomers joining one after another, each once the last one is greeted, while n others
// are connected; they all stay until the end, so no leaving is in the figure.
Join Joins(const Relay& relay, std::size_t n, int samples) {
  unsigned port = 0;
  auto process = relay.Start(port);
  CCrowd crowd(port, 4);
  Join result;
  if (!crowd.Join(n)) result.ok = false;
  // Taken once the n others are in, so only the newcomers' joins are charged.
  const double cpu0 = process->CpuSeconds();
  std::vector<double> whole;
  // Preset to -1 because Newcomer does not touch the entry when it cannot connect; the closing
  // loop skips those.
  std::vector<int> stayed(static_cast<std::size_t>(samples), -1);
  for (int& fd : stayed) {
    const Greeting g = Newcomer(port, &fd);
    if (!g.ok) result.ok = false;
    whole.push_back(g.whole);
  }
  // Read before the sockets are closed. For example 0.003 s over 100 joins is 30 us each.
  result.cpu = 1e6 * (process->CpuSeconds() - cpu0) / samples;
  for (const int fd : stayed)
    if (fd >= 0) ::close(fd);
  result.whole = Percentile(whole, 0.5);
  return result;
}

// Each figure's median over the rounds; a round that failed fails the whole.
Latency Median(const std::vector<Latency>& v) {
  // Every figure gets its median on its own, so the figures of one result may come from different
  // rounds.
  Latency m;
  for (const Latency& x : v) m.ok = m.ok && x.ok;
  m.firstP50 = MedianOf(v, &Latency::firstP50);
  m.firstP99 = MedianOf(v, &Latency::firstP99);
  m.lastP50 = MedianOf(v, &Latency::lastP50);
  m.lastP99 = MedianOf(v, &Latency::lastP99);
  m.cpuPerDelivery = MedianOf(v, &Latency::cpuPerDelivery);
  return m;
}

// Rounds picks this overload by the type its phase returns; a new type of result needs a Median of
// its own to be used there.
GreetingTimes Median(const std::vector<GreetingTimes>& v) {
  GreetingTimes m;
  for (const GreetingTimes& x : v) m.ok = m.ok && x.ok;
  m.firstByte = MedianOf(v, &GreetingTimes::firstByte);
  m.whole = MedianOf(v, &GreetingTimes::whole);
  return m;
}

Join Median(const std::vector<Join>& v) {
  Join m;
  for (const Join& x : v) m.ok = m.ok && x.ok;
  m.whole = MedianOf(v, &Join::whole);
  m.cpu = MedianOf(v, &Join::cpu);
  return m;
}

// The server's and the baseline's medians over rounds that take turns.
template <typename Phase>
auto Rounds(int rounds, const Phase& phase, const Relay& server, const Relay& baseline) {
  using Result = decltype(phase(server));
  // First the server's results, then the baseline's.
  std::vector<Result> a, b;
  // With alternating runs a slow spell of the machine tends to fall on both relays instead of on
  // one alone.
  for (int i = 0; i < rounds; ++i) {
    a.push_back(phase(server));
    b.push_back(phase(baseline));
  }
  // Callers unpack this as server first, baseline second; with the order changed, the goals would
  // be judged on the wrong relay.
  return std::pair<Result, Result>{Median(a), Median(b)};
}

// A picture file of the binary cell format, side x side cells of a pattern.
std::string WritePicture(const std::filesystem::path& dir, int side) {
  const std::filesystem::path path = dir / ("picture-" + std::to_string(side) + ".bin");
  // The file has no header, only 2 bytes per cell, so 1000 x 1000 cells are 2 000 000 bytes and
  // the width has to be passed to the relay separately. The stream closes on return, so the file
  // is complete before a relay opens it.
  std::ofstream out(path, std::ios::binary);
  std::vector<char> row(2 * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Stays within 33 to 122 and the attribute within 1 to 127: at x = 100, y = 20 they are 63
      // and 86.
      row[2 * static_cast<std::size_t>(x)] = static_cast<char>(33 + (x + y) % 90);    // character
      row[2 * static_cast<std::size_t>(x) + 1] = static_cast<char>(1 + (x * 7 + y) % 127);  // attribute
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return path.string();
}

// Begins with a space because it is appended directly to a figure.
std::string Mark(bool ok) { return ok ? "" : " FAIL"; }

// Arguments work from left to right: "--quick --samples 500" keeps 500 samples, the other way
// round --quick sets them back to 200.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    // Keeps argv[++i] within the array. An option that lacks its value falls through to the usage
    // text.
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--quick") == 0) {
      o.receivers = {10, 50, 200};
      o.samples = 200;
      o.seconds = 1;
      o.bigSide = 1000;
      o.idle = 200;
      o.joinCrowd = 1000;
      o.joins = 30;
      o.rounds = 1;
    } else if (std::strcmp(argv[i], "--samples") == 0 && more) {
      // Text that is no number reads as 0 and is raised to the minimum, as with the other numeric
      // options, so later code can rely on values above 0.
      o.samples = std::max(10, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--seconds") == 0 && more) {
      o.seconds = std::max(0.5, std::atof(argv[++i]));
    } else if (std::strcmp(argv[i], "--phases") == 0 && more) {
      // Not checked here: a name that matches no phase just runs nothing.
      o.phases = argv[++i];
    } else if (std::strcmp(argv[i], "--rounds") == 0 && more) {
      o.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--big") == 0 && more) {
      o.bigSide = std::max(100, std::atoi(argv[++i]));
    } else {
      // Asked-for help goes to stdout with status 0, a wrong argument to stderr with status 2.
      const bool help = std::strcmp(argv[i], "--help") == 0;
      std::fprintf(help ? stdout : stderr, "usage: bench_relay [--quick] [--phases LIST] [--samples N] [--seconds S] [--rounds R]\n"
                   "                   [--big SIDE]\n");
      std::exit(help ? 0 : 2);
    }
  }
  return o;
}

// Each phase adds its figures and the goals they are held to.
void OneToMany(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  bool latencyGoal = true;
  // Still empty after the loop if no crowd of 200 was run, in which case no goal is reported.
  std::string latencyFigures;
  for (const std::size_t n : o.receivers) {
    // Large crowds take half the samples, 500 of 1000, because every record there means a thousand
    // or more deliveries to wait for.
    const int samples = n >= 1000 ? std::max(10, o.samples / 2) : o.samples;
    const auto [a, b] = Rounds(o.rounds, [&](const Relay& r) { return Fanout(r, n, samples); }, server, baseline);
    const std::string mark = Mark(a.ok), markB = Mark(b.ok);
    const std::string what = "1 -> " + std::to_string(n) + ", ";
    table.Row(what + "first receiver p50", Fixed(a.firstP50, 1, "us") + mark, Fixed(b.firstP50, 1, "us") + markB,
              Ratio(a.firstP50, b.firstP50));
    table.Row(what + "first receiver p99", Fixed(a.firstP99, 1, "us") + mark, Fixed(b.firstP99, 1, "us") + markB,
              Ratio(a.firstP99, b.firstP99));
    // Only this size is judged; the others show "-" in the goal columns.
    const bool held = n == 200;
    // Needs a.ok: a failed run may have a latency of 0, which would otherwise pass.
    const bool met = a.ok && a.lastP50 <= b.lastP50;
    table.Row(what + "last receiver p50", Fixed(a.lastP50, 1, "us") + mark, Fixed(b.lastP50, 1, "us") + markB,
              Ratio(a.lastP50, b.lastP50), held ? "<= 1x" : "-", held ? (met ? "PASS" : "FAIL") : "-");
    table.Row(what + "last receiver p99", Fixed(a.lastP99, 1, "us") + mark, Fixed(b.lastP99, 1, "us") + markB,
              Ratio(a.lastP99, b.lastP99));
    table.Row(what + "server CPU per delivery", Cpu(a.cpuPerDelivery) + mark,
              Cpu(b.cpuPerDelivery) + markB, Ratio(a.cpuPerDelivery, b.cpuPerDelivery));
    if (held) {
      latencyGoal = met;
      latencyFigures = Fixed(a.lastP50, 1, "us") + " vs " + Fixed(b.lastP50, 1, "us");
    }
  }

  if (!latencyFigures.empty())
    table.Goal("last receiver p50 at N = 200 no worse than the baseline's", latencyFigures, latencyGoal);
}

void FlatOutPhase(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  // Joined by "and" over the crowd sizes, so one size that misses fails the goal.
  bool floodGoal = true, cpuGoal = true;
  std::string floodFigures, cpuFigures;
  for (const std::size_t n : o.flatOut) {
    // The server's run is finished before the baseline's begins. This phase runs once per size,
    // whatever --rounds says.
    const FlatOut a = Flood(server, n, o.seconds), b = Flood(baseline, n, o.seconds);
    const std::string mark = Mark(a.ok), markB = Mark(b.ok);
    const std::string what = std::to_string(n) + " flat out " + Fixed(o.seconds, 0, "s") + ", ";
    table.Row(what + "deliveries/s", Fixed(a.perSecond, 0, "") + mark, Fixed(b.perSecond, 0, "") + markB,
              Ratio(a.perSecond, b.perSecond));
    const bool cpuMet = a.ok && a.cpuPerDelivery <= 1.5 * b.cpuPerDelivery;
    table.Row(what + "server CPU per delivery", Cpu(a.cpuPerDelivery) + mark,
              Cpu(b.cpuPerDelivery) + markB, Ratio(a.cpuPerDelivery, b.cpuPerDelivery), "<= 1.5x",
              cpuMet ? "PASS" : "FAIL");
    table.Row(what + "cut off", std::to_string(a.cutOff) + " of " + std::to_string(n) + mark,
              std::to_string(b.cutOff) + " of " + std::to_string(n) + markB, "-", "0", a.cutOff == 0 ? "PASS" : "FAIL");
    // Uses the cut-offs and the worst share directly instead of a.ok, which would already be false
    // for a single lost delivery.
    const bool shareMet = a.cutOff == 0 && a.least >= 99.9;
    table.Row(what + "least received", Fixed(a.least, 1, "%") + mark, Fixed(b.least, 1, "%") + markB, "-",
              ">= 99.9%", shareMet ? "PASS" : "FAIL");
    table.Row(what + "most received", Fixed(a.most, 1, "%") + mark, Fixed(b.most, 1, "%") + markB, "-");
    // The figures are in KB, hence 400 * 1024.
    const bool rssMet = a.peakRssKb < 400 * 1024;
    table.Row(what + "server peak RSS", Fixed(static_cast<double>(a.peakRssKb) / 1024, 0, "MB") + mark,
              Fixed(static_cast<double>(b.peakRssKb) / 1024, 0, "MB") + markB,
              Ratio(static_cast<double>(a.peakRssKb), static_cast<double>(b.peakRssKb)), "< 400 MB",
              rssMet ? "PASS" : "FAIL");
    floodGoal = floodGoal && shareMet && rssMet;
    cpuGoal = cpuGoal && cpuMet;
    floodFigures += (floodFigures.empty() ? "" : "; ") + std::to_string(n) + ": " + std::to_string(a.cutOff) +
                    " cut off, least " + Fixed(a.least, 1, "%") + ", " +
                    Fixed(static_cast<double>(a.peakRssKb) / 1024, 0, "MB");
    cpuFigures += (cpuFigures.empty() ? "" : "; ") + std::to_string(n) + ": " + Ratio(a.cpuPerDelivery, b.cpuPerDelivery);
  }

  const std::string flatNs = "N = " + std::to_string(o.flatOut.front()) + " and " + std::to_string(o.flatOut.back());
  table.Goal("nobody cut off, every receiver >= 99.9%, server < 400 MB, " + flatNs + " flat out", floodFigures, floodGoal);
  table.Goal("server CPU per delivery <= 1.5x the baseline's, flat out", cpuFigures, cpuGoal);
}

void GreetingPhase(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  // The process id in the name keeps two benches running at once from overwriting each other's
  // picture.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bench_relay." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  bool greetingGoal = true;
  std::string greetingFigures;
  // Side 0 stands for no file at all: the relays then greet with their default 80 x 200.
  for (const int side : {0, o.bigSide}) {
    const std::string file = side == 0 ? "" : WritePicture(dir, side);
    const int width = side == 0 ? 80 : side, height = side == 0 ? 200 : side;
    // The big picture takes far longer to send, so 10 newcomers a round have to do.
    const int samples = side == 0 ? 100 : 10;
    const auto [a, b] = Rounds(
        o.rounds, [&](const Relay& r) { return Greetings(r, file, width, samples); }, server, baseline);
    const std::string what = "greeting " + std::to_string(width) + "x" + std::to_string(height) + ", ";
    // Without a.ok a greeting that never came, with a first byte at 0, would count as fast.
    const bool met = a.ok && a.firstByte <= 2 * b.firstByte;
    table.Row(what + "first byte p50", Fixed(a.firstByte, 1, "us") + Mark(a.ok), Fixed(b.firstByte, 1, "us") + Mark(b.ok),
              Ratio(a.firstByte, b.firstByte), "<= 2x", met ? "PASS" : "FAIL");
    table.Row(what + "whole p50", Fixed(a.whole, 1, "us") + Mark(a.ok), Fixed(b.whole, 1, "us") + Mark(b.ok),
              Ratio(a.whole, b.whole));
    greetingGoal = greetingGoal && met;
    greetingFigures += (greetingFigures.empty() ? "" : "; ") + std::to_string(width) + "x" + std::to_string(height) +
                       ": " + Ratio(a.firstByte, b.firstByte);
    // Only after all rounds of both relays, as each round starts a process that is given this file
    // again.
    if (!file.empty()) std::filesystem::remove(file);
  }

  table.Goal("greeting first byte <= 2x the baseline's at both sizes", greetingFigures, greetingGoal);
  std::filesystem::remove_all(dir);
}

void IdlePhase(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  // One after the other, each crowd being gone before the next relay starts. Only the server is
  // held to goals; the baseline is there to compare.
  const Idle a = IdleCrowd(server, o.idle), b = IdleCrowd(baseline, o.idle);
  const std::string idle = std::to_string(o.idle) + " idle, ";
  // Half a thread per connection tells the designs apart: 4 extra threads for 1000 connections are
  // 0.004 each, while a thread per connection would give 1.
  const bool idleMet = a.ok && a.kbPerConnection <= 20 && a.threadsPerConnection < 0.5;
  table.Row(idle + "RSS per connection", Fixed(a.kbPerConnection, 1, "KB") + Mark(a.ok),
            Fixed(b.kbPerConnection, 1, "KB") + Mark(b.ok), Ratio(a.kbPerConnection, b.kbPerConnection), "<= 20 KB",
            idleMet ? "PASS" : "FAIL");
  table.Row(idle + "threads per connection", Fixed(a.threadsPerConnection, 2, "") + Mark(a.ok),
            Fixed(b.threadsPerConnection, 2, "") + Mark(b.ok), "-", "none", a.threadsPerConnection < 0.5 ? "PASS" : "FAIL");
  // A relay that died may look as if it had closed everything quickly, so a.ok is required as
  // well.
  const bool leaveMet = a.ok && a.leaveSeconds <= 0.5;
  table.Row(std::to_string(o.idle) + " leaving at once", Fixed(a.leaveSeconds, 3, "s") + Mark(a.ok),
            Fixed(b.leaveSeconds, 3, "s") + Mark(b.ok), Ratio(a.leaveSeconds, b.leaveSeconds), "<= 0.5 s",
            leaveMet ? "PASS" : "FAIL");
  table.Row(std::to_string(o.idle) + " leaving at once, server CPU", Fixed(a.leaveCpu, 3, "s") + Mark(a.ok),
            Fixed(b.leaveCpu, 3, "s") + Mark(b.ok), Ratio(a.leaveCpu, b.leaveCpu));

  table.Goal("<= 20 KB and no thread per idle connection",
             Fixed(a.kbPerConnection, 1, "KB") + ", " + Fixed(a.threadsPerConnection, 2, "threads"), idleMet);
  table.Goal(std::to_string(o.idle) + " leaving in <= 0.5 s", Fixed(a.leaveSeconds, 3, "s"), leaveMet);
}

void LimitPhase(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  // The text in what already tells success from failure, so these rows carry no mark.
  const Limited la = UnderLimit(server, o.limitCrowd), lb = UnderLimit(baseline, o.limitCrowd);
  table.Row(std::to_string(o.limitCrowd) + " idle at a soft limit of 1024", la.what, lb.what, "-", "no crash",
            la.ok ? "PASS" : "FAIL");

  table.Goal(std::to_string(o.limitCrowd) + " idle at a soft limit of 1024 served without a crash", la.what, la.ok);
}

void JoinPhase(const Options& o, const Relay& server, const Relay& baseline, CBenchTable& table) {
  // Two crowd sizes for each relay: the goal compares the server with itself at both, not with the
  // baseline.
  const auto [j10, b10] = Rounds(o.rounds, [&](const Relay& r) { return Joins(r, 10, o.joins); }, server, baseline);
  const auto [jn, bn] =
      Rounds(o.rounds, [&](const Relay& r) { return Joins(r, o.joinCrowd, o.joins); }, server, baseline);
  const std::string many = std::to_string(o.joinCrowd);
  table.Row("join at 10 connected, greeted p50", Fixed(j10.whole, 1, "us") + Mark(j10.ok),
            Fixed(b10.whole, 1, "us") + Mark(b10.ok), Ratio(j10.whole, b10.whole));
  table.Row("join at " + many + " connected, greeted p50", Fixed(jn.whole, 1, "us") + Mark(jn.ok),
            Fixed(bn.whole, 1, "us") + Mark(bn.ok), Ratio(jn.whole, bn.whole));
  // Both sizes must have succeeded, since a failed small one would spoil the yardstick. With 100
  // us at 10 connected, up to 150 us passes.
  const bool joinMet = j10.ok && jn.ok && jn.whole <= 1.5 * j10.whole;
  // Here the two relay columns hold ratios, not times: how much each one slows down from the small
  // crowd to the large.
  table.Row("join at " + many + " over join at 10", Ratio(jn.whole, j10.whole), Ratio(bn.whole, b10.whole), "-",
            "<= 1.5x", joinMet ? "PASS" : "FAIL");
  table.Row("join at 10 connected, server CPU", Fixed(j10.cpu, 1, "us"), Fixed(b10.cpu, 1, "us"),
            Ratio(j10.cpu, b10.cpu));
  table.Row("join at " + many + " connected, server CPU", Fixed(jn.cpu, 1, "us"), Fixed(bn.cpu, 1, "us"),
            Ratio(jn.cpu, bn.cpu));

  table.Goal("a join's cost flat from 10 to " + many + " connected (<= 1.5x)",
             Fixed(j10.whole, 1, "us") + " -> " + Fixed(jn.whole, 1, "us"), joinMet);
}

// The wire extension's cost: the same N flat out twice on the server, with plain copies
// and then with copies that announce the extension (so get a confirmation after each of
// their bursts) and move their cursors among the cells; in the baseline column, the plain
// copies. Then how fast a cursor move reaches the others beside a one-cell record.
void ExtensionPhase(const Options& o, const Relay& server, const Relay&, CBenchTable& table) {
  // The first flat-out size, 50 by default.
  const std::size_t n = o.flatOut.front();
  unsigned port = 0;
  // Declared outside the blocks because each block ends with its process, so the plain run's relay
  // is let go before the extension's starts.
  FlatOut plain, ext;
  {
    auto process = server.Start(port);
    plain = Flood(*process, port, server.name, n, o.seconds);
  }
  {
    auto process = server.Start(port);
    ext = Flood(*process, port, server.name, n, o.seconds, true);
  }
  const std::string what = std::to_string(n) + " flat out " + Fixed(o.seconds, 0, "s") + " of the extension";
  const std::string versus = " (baseline: plain copies)";
  // Requires both runs to be whole: a plain run that failed could show a low rate and make the
  // comparison too easy.
  const bool rateMet = ext.ok && plain.ok && ext.perSecond >= 0.9 * plain.perSecond;
  table.Row(what + ", deliveries/s" + versus, Fixed(ext.perSecond, 0, "") + Mark(ext.ok),
            Fixed(plain.perSecond, 0, "") + Mark(plain.ok), Ratio(ext.perSecond, plain.perSecond), ">= 0.9x",
            rateMet ? "PASS" : "FAIL");
  table.Row(what + ", server CPU per delivery" + versus, Cpu(ext.cpuPerDelivery) + Mark(ext.ok),
            Cpu(plain.cpuPerDelivery) + Mark(plain.ok), Ratio(ext.cpuPerDelivery, plain.cpuPerDelivery));
  table.Row(what + ", least received" + versus, Fixed(ext.least, 1, "%") + Mark(ext.ok),
            Fixed(plain.least, 1, "%") + Mark(plain.ok), "-", ">= 99.9%",
            ext.cutOff == 0 && ext.least >= 99.9 ? "PASS" : "FAIL");
  table.Row(what + ", cut off", std::to_string(ext.cutOff) + " of " + std::to_string(n),
            std::to_string(plain.cutOff) + " of " + std::to_string(n), "-", "0", ext.cutOff == 0 ? "PASS" : "FAIL");
  // Each move goes to the n - 1 others.
  const double movesExpected = static_cast<double>(ext.cursorsSent) * static_cast<double>(n - 1);
  // Informative only, without a goal: 1000 moves sent among 50 participants would be 49 000
  // arrivals at 100%.
  table.Row(what + ", cursor moves sent, received", std::to_string(ext.cursorsSent) + ", " +
            std::to_string(ext.cursors), "-",
            movesExpected > 0 ? Fixed(100.0 * static_cast<double>(ext.cursors) / movesExpected, 1, "%") : "-");

  // With the sender this makes n participants again, the same crowd as in the flat-out runs.
  const std::size_t receivers = n - 1;
  // At 12.5 ms or more for each sample, 400 of them already take at least 5 s.
  const CursorTimes t = CursorMoves(server, receivers, std::min(o.samples, 400));
  const std::string fan = "1 -> " + std::to_string(receivers) + " of the extension, last receiver";
  const bool latencyMet = t.ok && t.cursorP50 <= 1.2 * t.cellP50;
  table.Row(fan + " p50, cursor move (baseline: one cell)", Fixed(t.cursorP50, 1, "us") + Mark(t.ok),
            Fixed(t.cellP50, 1, "us") + Mark(t.ok), Ratio(t.cursorP50, t.cellP50), "<= 1.2x",
            latencyMet ? "PASS" : "FAIL");
  table.Row(fan + " p99, cursor move (baseline: one cell)", Fixed(t.cursorP99, 1, "us") + Mark(t.ok),
            Fixed(t.cellP99, 1, "us") + Mark(t.ok), Ratio(t.cursorP99, t.cellP99));

  table.Goal("confirmations and cursor moves cost <= 10% of deliveries/s, N = " + std::to_string(n) + " flat out",
             Ratio(ext.perSecond, plain.perSecond), rateMet);
  table.Goal("a cursor move reaches the others within a cell's latency (p50 <= 1.2x)",
             Fixed(t.cursorP50, 1, "us") + " vs " + Fixed(t.cellP50, 1, "us"), latencyMet);
}

// Spectators of the web page beside the participants: the server started with its page
// each time, and the same one-to-ten latency and N flat out with and without 200 of them
// connected (in the baseline column, without).
void SpectatorPhase(const Options& o, const Relay& server, const Relay&, CBenchTable& table) {
  constexpr std::size_t kSpectators = 200, kReceivers = 10;
  const std::size_t n = o.flatOut.front();
  // What one start of the server yields: both measurements, and the spectators counted before and
  // after them.
  struct Watched {
    Latency latency;
    FlatOut flat;
    std::size_t opened = 0, connected = 0;
  };
  auto run = [&](std::size_t spectators) {
    Watched w;
    unsigned port = 0, webPort = 0;
    auto process = server.StartWeb(port, webPort);
    // Declared after the process, so the spectators are gone before the server is let go.
    CSpectators watching(webPort);
    // The spectators must be in place before either measurement starts, or part of it would run
    // without them.
    w.opened = watching.Open(spectators);
    w.latency = Fanout(*process, port, server.name, kReceivers, o.samples);
    // The same process as for the latency, so its peak memory covers both loads and the
    // spectators.
    w.flat = Flood(*process, port, server.name, n, o.seconds);
    // Read after the load, to show whether spectators were lost while the participants were busy.
    w.connected = watching.Connected();
    return w;
  };
  std::vector<Latency> alone, watched;
  std::vector<FlatOut> flatAlone, flatWatched;
  // Starts at the full number and keeps the lowest over the rounds, so one round with too few
  // spectators is enough to miss the goals.
  std::size_t opened = kSpectators;
  std::string connected;  // at the end of each round
  for (int i = 0; i < o.rounds; ++i) {
    // Without spectators first, then with them, in every round, so both sides see the same spread
    // of conditions.
    const Watched a = run(0), b = run(kSpectators);
    alone.push_back(a.latency);
    flatAlone.push_back(a.flat);
    watched.push_back(b.latency);
    flatWatched.push_back(b.flat);
    opened = std::min(opened, b.opened);
    connected += (connected.empty() ? "" : ", ") + std::to_string(b.connected);
  }
  const Latency la = Median(alone), lw = Median(watched);
  // One flag for both sides: a failed run on either marks both rates and fails the goal.
  bool flatOk = true;
  for (const FlatOut& f : flatAlone) flatOk = flatOk && f.ok;
  for (const FlatOut& f : flatWatched) flatOk = flatOk && f.ok;
  const double rateAlone = MedianOf(flatAlone, &FlatOut::perSecond);
  const double rateWatched = MedianOf(flatWatched, &FlatOut::perSecond);

  const std::string with = " with " + std::to_string(kSpectators) + " spectators";
  const std::string versus = " (baseline: none)";
  const std::string fan = "1 -> " + std::to_string(kReceivers) + with + ", last receiver ";
  // Fewer spectators than planned would make the comparison easier, so all of them must have been
  // opened in every round.
  const bool latencyMet = la.ok && lw.ok && opened == kSpectators && lw.lastP50 <= 1.2 * la.lastP50;
  table.Row(fan + "p50" + versus, Fixed(lw.lastP50, 1, "us") + Mark(lw.ok), Fixed(la.lastP50, 1, "us") + Mark(la.ok),
            Ratio(lw.lastP50, la.lastP50), "<= 1.2x", latencyMet ? "PASS" : "FAIL");
  table.Row(fan + "p99" + versus, Fixed(lw.lastP99, 1, "us") + Mark(lw.ok), Fixed(la.lastP99, 1, "us") + Mark(la.ok),
            Ratio(lw.lastP99, la.lastP99));
  const bool rateMet = flatOk && opened == kSpectators && rateWatched >= 0.9 * rateAlone;
  table.Row(std::to_string(n) + " flat out " + Fixed(o.seconds, 0, "s") + with + ", deliveries/s" + versus,
            Fixed(rateWatched, 0, "") + Mark(flatOk), Fixed(rateAlone, 0, "") + Mark(flatOk),
            Ratio(rateWatched, rateAlone), ">= 0.9x", rateMet ? "PASS" : "FAIL");
  table.Row(std::to_string(kSpectators) + " spectators, upgraded; still connected at each round's end",
            std::to_string(opened) + "; " + connected, "-", "-");
  // The highest peak of all rounds, not the median, since memory is about the worst case.
  long rssWatched = 0, rssAlone = 0;
  for (const FlatOut& f : flatWatched) rssWatched = std::max(rssWatched, f.peakRssKb);
  for (const FlatOut& f : flatAlone) rssAlone = std::max(rssAlone, f.peakRssKb);
  table.Row(std::to_string(n) + " flat out" + with + ", server peak RSS" + versus, Fixed(static_cast<double>(rssWatched) / 1024, 0, "MB"),
            Fixed(static_cast<double>(rssAlone) / 1024, 0, "MB"), Ratio(static_cast<double>(rssWatched), static_cast<double>(rssAlone)));

  table.Goal(std::to_string(kSpectators) + " spectators do not slow the participants (p50 <= 1.2x, deliveries/s >= 0.9x)",
             Ratio(lw.lastP50, la.lastP50) + ", " + Ratio(rateWatched, rateAlone), latencyMet && rateMet);
}

// One participant that never reads, beside N flat out: the others' deliveries/s against
// N flat out without it (in the baseline column), the server started afresh each time.
// Nobody may wait for it: it is sent the picture instead once it drains, which it never
// does, and is cut off after 10 s of taking nothing.
void SleeperPhase(const Options& o, const Relay& server, const Relay&, CBenchTable& table) {
  const std::size_t n = o.flatOut.front();
  std::vector<FlatOut> alone, watched;
  for (int i = 0; i < o.rounds; ++i) {
    for (const std::size_t sleepers : {std::size_t{0}, std::size_t{1}}) {
      unsigned port = 0;
      auto process = server.Start(port);
      (sleepers == 0 ? alone : watched).push_back(Flood(*process, port, server.name, n, o.seconds, false, sleepers));
    }
  }
  bool ok = true;
  for (const FlatOut& f : alone) ok = ok && f.ok;
  for (const FlatOut& f : watched) ok = ok && f.ok;
  const double rateAlone = MedianOf(alone, &FlatOut::perSecond);
  const double rateWatched = MedianOf(watched, &FlatOut::perSecond);
  const std::string what = std::to_string(n) + " flat out " + Fixed(o.seconds, 0, "s") + " with one that never reads";
  const bool rateMet = ok && rateWatched >= 0.9 * rateAlone;
  table.Row(what + ", deliveries/s (baseline: without it)", Fixed(rateWatched, 0, "") + Mark(ok),
            Fixed(rateAlone, 0, "") + Mark(ok), Ratio(rateWatched, rateAlone), ">= 0.9x", rateMet ? "PASS" : "FAIL");
  const double least = MedianOf(watched, &FlatOut::least);
  std::size_t cut = 0;
  for (const FlatOut& f : watched) cut = std::max(cut, f.cutOff);
  table.Row(what + ", least received, cut off of the others",
            Fixed(least, 1, "%") + ", " + std::to_string(cut) + Mark(ok),
            Fixed(MedianOf(alone, &FlatOut::least), 1, "%") + Mark(ok), "-", ">= 99.9%, 0",
            ok && least >= 99.9 && cut == 0 ? "PASS" : "FAIL");

  table.Goal("one participant that never reads slows nobody (deliveries/s >= 0.9x), N = " + std::to_string(n) +
                 " flat out",
             Ratio(rateWatched, rateAlone), rateMet);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  // Thousands of connections of its own: as many descriptors as the hard limit allows.
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  ::signal(SIGPIPE, SIG_IGN);

  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const Relay server{"quorvel", (bin / "quorvel").string(), true};
  const Relay baseline{"baseline", (bin / "bench_baseline_relay").string(), false};
  CBenchTable table;
  std::printf("relay over 127.0.0.1: quorvel --serve beside the minimal epoll relay, one phase at a time\n");
  std::fflush(stdout);
  const std::pair<const char*, void (*)(const Options&, const Relay&, const Relay&, CBenchTable&)> phases[] = {
      {"fanout", OneToMany}, {"flat", FlatOutPhase}, {"greeting", GreetingPhase},
      {"idle", IdlePhase},   {"limit", LimitPhase},  {"join", JoinPhase},
      {"extension", ExtensionPhase}, {"spectators", SpectatorPhase}, {"sleeper", SleeperPhase}};
  const std::string wanted = "," + o.phases + ",";
  for (const auto& [name, phase] : phases)
    if (wanted.find("," + std::string(name) + ",") != std::string::npos) phase(o, server, baseline, table);
  table.Print();
  return 0;
}
