#include "core/presence_follower.h"

#include <algorithm>
#include <string>

#include "core/presence.h"
#include "records/extension_record.h"

void CPresenceFollower::Answered(int ownId) {
  m_nOwnId = ownId;
  m_knownBefore.clear();
  for (const CPresence::Participant& p : m_presence.Participants()) m_knownBefore.push_back(p.id);
  m_presence.ClearParticipants();
  m_bChatReplay = true;
}

void CPresenceFollower::Forget() {
  m_nOwnId = 0;
  m_presence.ClearParticipants();
}

CPresenceFollower::Change CPresenceFollower::Take(const CExtensionRecord& record) {
  switch (record.kind) {
    case EXT_JOIN:
      return Joined(record);
    case EXT_LEAVE:
    case EXT_LOST:
      return Left(static_cast<int>(record.Int(0)), record.kind == EXT_LOST);
    case EXT_CURSOR: {
      const CPresence::Participant* known = m_presence.Find(static_cast<int>(record.Int(0)));
      if (known == nullptr) return {};
      CPresence::Participant p = *known;
      p.col = static_cast<int>(record.Int(1));
      p.row = static_cast<int>(record.Int(2));
      p.selection = CellRect{static_cast<std::int32_t>(record.Int(3)), static_cast<std::int32_t>(record.Int(4)),
                             static_cast<std::int32_t>(record.Int(5)), static_cast<std::int32_t>(record.Int(6))};
      p.idle = record.Int(7) != 0;
      m_presence.Update(p);
      return {true, false};
    }
    case EXT_CHAT: {
      const CPresence::ChatLine line{record.Text(0), record.Int(1), record.Text(1), false};
      // The server's history after an answer: what this window heard before is not said
      // twice, up to the first line it did not.
      if (m_bChatReplay && m_presence.HasChat(line)) return {};
      m_bChatReplay = false;
      m_presence.AddChat(line);
      return {false, true};
    }
    case EXT_REFUSED:
    case EXT_ERROR:
      m_presence.AddChat(CPresence::ChatLine{"", 0, record.Text(0), true});
      return {false, true};
    default:
      return {};
  }
}

CPresenceFollower::Change CPresenceFollower::Joined(const CExtensionRecord& record) {
  CPresence::Participant p;
  p.id = static_cast<int>(record.Int(0));
  p.colour = static_cast<int>(record.Int(1) & 15);
  p.guest = record.Int(2) != 0;
  p.alias = record.Text(0);
  if (p.id == m_nOwnId) return {};
  const bool listed = m_presence.Find(p.id) != nullptr;
  const bool knownBefore = std::find(m_knownBefore.begin(), m_knownBefore.end(), p.id) != m_knownBefore.end();
  const auto lost = std::find(m_lost.begin(), m_lost.end(), p.id);
  m_presence.Join(p);
  const std::string who = p.guest ? std::string("a guest") : p.alias;
  std::string note;
  if (lost != m_lost.end()) {
    m_lost.erase(lost);
    note = who + " is back";
  } else if (!listed && !knownBefore) {
    note = who + " joined";
  }
  if (!note.empty()) m_presence.AddChat(CPresence::ChatLine{p.alias, 0, note, true});
  return {true, !note.empty()};
}

CPresenceFollower::Change CPresenceFollower::Left(int id, bool lost) {
  const CPresence::Participant* p = m_presence.Find(id);
  if (p == nullptr) return {};
  const std::string who = p->guest ? std::string("a guest") : p->alias;
  m_presence.Leave(id);
  // Bounded like the chat: a crowd losing its connections keeps the newest.
  if (lost && m_lost.size() >= CPresence::kMaxChatLines) m_lost.erase(m_lost.begin());
  if (lost) m_lost.push_back(id);
  std::erase(m_knownBefore, id);
  m_presence.AddChat(CPresence::ChatLine{who, 0, who + (lost ? " lost the connection" : " left"), true});
  return {true, true};
}
