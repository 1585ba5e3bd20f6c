/*
 * Holds two lists, the participants, keyed by id, and the chat, oldest line first. Only Join()
 * adds a participant; Update() ignores an unknown id, so a late record can't bring back someone
 * who left. The chat is trimmed as lines are added.
 */
#include "core/presence.h"

#include <algorithm>

void CPresence::Join(const Participant& participant) {
  for (Participant& p : m_participants) {
    if (p.id == participant.id) {
      p = participant;
      return;
    }
  }
  m_participants.push_back(participant);
}

void CPresence::Update(const Participant& participant) {
  for (Participant& p : m_participants) {
    if (p.id == participant.id) p = participant;
  }
}

void CPresence::Leave(int id) {
  std::erase_if(m_participants, [id](const Participant& p) { return p.id == id; });
}

void CPresence::AddChat(const ChatLine& line) {
  // Makes room before adding: at 200 lines, 200 - 200 + 1 = 1 line goes.
  if (m_chat.size() >= kMaxChatLines) m_chat.erase(m_chat.begin(), m_chat.begin() + static_cast<std::ptrdiff_t>(m_chat.size() - kMaxChatLines + 1));
  m_chat.push_back(line);
}

CPresence::ChatLine CPresence::Notice(std::string text) {
  return ChatLine{"", static_cast<std::int64_t>(std::time(nullptr)), std::move(text), true};
}

void CPresence::AmendLastChat(std::string text) {
  if (!m_chat.empty()) m_chat.back().text = std::move(text);
}

bool CPresence::HasChat(const ChatLine& line) const {
  return std::any_of(m_chat.begin(), m_chat.end(), [&line](const ChatLine& c) {
    return c.notice == line.notice && c.time == line.time && c.alias == line.alias && c.text == line.text;
  });
}

void CPresence::Clear() {
  m_participants.clear();
  m_chat.clear();
}

// The pointer leads into the list, so Join(), Leave() or a clear may leave it dangling; copy what
// is needed first.
const CPresence::Participant* CPresence::Find(int id) const {
  const auto it = std::find_if(m_participants.begin(), m_participants.end(),
                               [id](const Participant& p) { return p.id == id; });
  return it == m_participants.end() ? nullptr : &*it;
}
