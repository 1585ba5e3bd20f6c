#pragma once
// The wire extension as one serving connection speaks it: reads its participant's
// extension records from the words its framer passed over, answers the announcement
// through the relay hub and hands on cursor moves, chat lines and descriptions, each
// within its rate. What breaks the rules ends the participant with a reason.
//
// A returning copy names its member (EXT_RESUME) once, before it announces itself; that
// is kept here until the announcement, which then brings the member back.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "records/extension_reader.h"
#include "server/relay_hub.h"

class CExtensionPeer {
 public:
  using Clock = std::chrono::steady_clock;
  // Cursor moves a participant may send: a burst of this many, then this many a second.
  static constexpr double kCursorBurst = 200;
  static constexpr double kCursorsPerSecond = 100;
  // Chat lines likewise; a line over the rate is refused and the sender told.
  static constexpr double kChatBurst = 5;
  static constexpr double kChatPerSecond = 2;
  // Resizes: each sends every participant the whole picture.
  static constexpr double kResizeBurst = 3;
  static constexpr double kResizesPerSecond = 1;
  // Refusals in a row that make a flood, and a protocol error.
  static constexpr int kMaxRefusals = 50;

  CExtensionPeer(CRelayHub& hub, const void* peer) : m_hub(hub), m_pPeer(peer) {}

  // The extension words the framer passed over, as they came. False on a protocol
  // error: Error() says why, for the participant.
  bool Take(const std::vector<std::uint8_t>& words, Clock::time_point now);
  const std::string& Error() const { return m_strError; }
  bool Announced() const { return m_bAnnounced; }
  // Announced, or named a member to come back as: it speaks the extension.
  bool Speaks() const { return m_bAnnounced || m_bReturning; }
  // The hub's number of the burst that answered the announcement.
  std::uint64_t AnswerSeq() const { return m_nAnswerSeq; }
  // The hub's burst seq comes after the answer to the announcement: the participant may
  // be sent the extension's records of it.
  bool Answered(std::uint64_t seq) const { return m_bAnnounced && seq > m_nAnswerSeq; }
  const CExtensionReader& Reader() const { return m_reader; }

 private:
  bool Handle(const CExtensionRecord& record, Clock::time_point now);
  bool Fail(std::string why);
  // A token bucket: true when one more may go now.
  struct Rate {
    double tokens;
    Clock::time_point last;
  };
  static bool Allow(Rate& rate, double burst, double perSecond, Clock::time_point now);

  CRelayHub& m_hub;
  const void* m_pPeer;
  CExtensionReader m_reader;
  bool m_bAnnounced = false;
  bool m_bReturning = false;
  CRelayHub::Return m_return;
  std::uint64_t m_nAnswerSeq = 0;
  Rate m_cursor{kCursorBurst, Clock::time_point{}};
  Rate m_chat{kChatBurst, Clock::time_point{}};
  Rate m_resize{kResizeBurst, Clock::time_point{}};
  int m_nRefusals = 0;
  std::string m_strError;
};
