#pragma once
// Participants of a relay over 127.0.0.1, read by a few threads of the bench: each one
// counts what arrives for it (and when), notices being cut off, and in the flat-out
// phase sends one-cell records as fast as the relay takes them. A crowd of the editor's
// wire extension announces it on joining and, flat out, moves its cursor among the cells
// too, at a rate the server allows.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CCrowd {
 public:
  explicit CCrowd(unsigned port, int threads = 4, bool extension = false);
  CCrowd(const CCrowd&) = delete;
  CCrowd& operator=(const CCrowd&) = delete;
  ~CCrowd();

  // Connects count more, in waves that are each awaited until greeted and, speaking the
  // extension, answered (at most
  // waveTimeoutMs each); answers false when a wave did not complete.
  bool Join(std::size_t count, int waveTimeoutMs = 10000);

  std::size_t Size() const { return m_participants.size(); }
  int Fd(std::size_t i) const;
  std::size_t Greeted() const;
  std::size_t CutOff() const;
  std::uint64_t Deliveries() const;  // over everybody
  std::uint64_t DeliveriesOf(std::size_t i) const;
  std::uint64_t SentOf(std::size_t i) const;  // whole records, flat out
  bool CutOffOf(std::size_t i) const;
  std::int64_t LastArrivalNs(std::size_t i) const;  // steady clock
  std::uint64_t Cursors() const;  // cursor moves received, over everybody
  std::uint64_t CursorsSent() const;
  std::int64_t LastCursorNs(std::size_t i) const;

  // Everybody sends flat out until StopSending, which returns once every participant has
  // finished the record it was writing (or was cut off), at most timeoutMs.
  void StartSending();
  bool StopSending(int timeoutMs = 10000);

  // Ends the reading threads, then closes every connection in one go.
  void LeaveAll();

 private:
  struct Participant;
  struct Reader;

  void ReaderLoop(Reader& r);
  void ReadOnce(Reader& r, Participant& p);
  void WriteOnce(Reader& r, Participant& p);
  bool WriteCursor(Reader& r, Participant& p);  // false while one is still going out
  void Forget(Reader& r, Participant& p);
  void Settle(Reader& r, Participant& p);  // counts it done with its last record

  unsigned m_port;
  bool m_bExtension;
  std::deque<std::unique_ptr<Participant>> m_participants;
  std::vector<std::unique_ptr<Reader>> m_readers;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bSending{false};
  std::atomic<int> m_nSendingGeneration{0};
  std::atomic<std::size_t> m_nWriting{0};  // participants still mid-record after the stop
};
