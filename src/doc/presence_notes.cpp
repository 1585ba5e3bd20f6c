/*
 * Compares the participants by id with those of the call before, so a changed alias alone gives no
 * note.
 */
#include "doc/presence_notes.h"

std::string CPresenceNotes::Name(const CPresence::Participant& participant) {
  if (participant.guest) return participant.alias.empty() ? "guest" : participant.alias + " (guest)";
  return participant.alias.empty() ? "participant " + std::to_string(participant.id) : participant.alias;
}

std::vector<std::string> CPresenceNotes::Follow(const CPresence& presence) {
  std::vector<std::string> notes;
  std::map<int, std::string> now;
  for (const CPresence::Participant& p : presence.Participants()) {
    now[p.id] = Name(p);
    if (!m_known.contains(p.id)) notes.push_back(now[p.id] + " joined");
  }
  // The name comes from the last call, as presence no longer lists who has left.
  for (const auto& [id, name] : m_known)
    if (!now.contains(id)) notes.push_back(name + " left");
  m_known = std::move(now);
  return notes;
}
