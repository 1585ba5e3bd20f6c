#pragma once
// The wire extension as one serving connection speaks it: reads its participant's
// extension records from the words its framer passed over, answers the announcement
// through the relay hub and hands on cursor moves, chat lines, descriptions, looks and sizes,
// each within its rate. What breaks the rules ends the participant with a reason.
//
// A returning copy names its member (EXT_RESUME) once, before it announces itself; that
// is kept here until the announcement, which then brings the member back.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "records/extension_reader.h"
#include "server/relay_hub.h"
#include "server/token_bucket.h"

class CExtensionPeer {
 public:
  using Clock = std::chrono::steady_clock;
  // Cursor moves a participant may send: a burst of this many, then this many a second.
  static constexpr double kCursorBurst = 200;
  static constexpr double kCursorsPerSecond = 100;
  // Chat lines likewise; a line over the rate is refused and the sender told.
  static constexpr double kChatBurst = 5;
  static constexpr double kChatPerSecond = 2;
  // Descriptions likewise: each goes to every participant and newcomer.
  static constexpr double kDescriptionBurst = 3;
  static constexpr double kDescriptionsPerSecond = 0.2;
  // Looks likewise (an undo of several steps sends one each).
  static constexpr double kLookBurst = 20;
  static constexpr double kLooksPerSecond = 5;
  // Refusals in a row, of whatever kind, that make a flood, and a protocol error.
  static constexpr int kMaxRefusals = 50;

  CExtensionPeer(CRelayHub& hub, const void* peer) : m_hub(hub), m_pPeer(peer) {}

  // The extension words the framer passed over, as they came. False on a protocol
  // error: Error() says why, for the participant.
  bool Take(const std::vector<std::uint8_t>& words, Clock::time_point now);
  const std::string& Error() const { return m_strError; }
  bool Announced() const { return m_bAnnounced; }
  // It sent EXT_HELLO (of a version or not) or named a member to come back as: it
  // speaks the extension, and reads why it is ended.
  bool Speaks() const { return m_bAnnouncing || m_bReturning; }
  // The hub's number of the burst that answered the announcement.
  std::uint64_t AnswerSeq() const { return m_nAnswerSeq; }
  // The hub's burst seq comes after the answer to the announcement: the participant may
  // be sent the extension's records of it.
  bool Answered(std::uint64_t seq) const { return m_bAnnounced && seq > m_nAnswerSeq; }
  const CExtensionReader& Reader() const { return m_reader; }

 private:
  bool Handle(const CExtensionRecord& record, Clock::time_point now);
  bool Fail(std::string why);
  // The participant is told why what it sent was refused; false (a protocol error) once
  // that makes too many in a row.
  bool Refuse(const std::string& why);
  // What it asked for went through: the refusals in a row start again.
  bool Accepted();
  bool Resize(std::int64_t width, std::int64_t height);
  bool Describe(const std::vector<std::string>& fields, Clock::time_point now);
  // A look refused is answered with the look the server has, which the copy then draws.
  bool ChangeLook(const CExtensionRecord& record, Clock::time_point now);

  CRelayHub& m_hub;
  const void* m_pPeer;
  CExtensionReader m_reader;
  bool m_bAnnouncing = false;
  bool m_bAnnounced = false;
  bool m_bReturning = false;
  CRelayHub::Return m_return;
  std::uint64_t m_nAnswerSeq = 0;
  CTokenBucket m_cursor{kCursorBurst, kCursorsPerSecond};
  CTokenBucket m_chat{kChatBurst, kChatPerSecond};
  CTokenBucket m_description{kDescriptionBurst, kDescriptionsPerSecond};
  CTokenBucket m_look{kLookBurst, kLooksPerSecond};
  int m_nRefusals = 0;
  std::string m_strError;
};
