/*
 * Keeps the participants in a hash map keyed by peer and encodes the extension records that
 * describe them. Add must come before Announce, which does nothing for an unknown peer. The chat
 * and the description are stored as finished records, so a welcome just appends their bytes after
 * the joins.
 */
#include "server/session_roster.h"

#include <algorithm>

#include "records/extension_record.h"

int CSessionRoster::Add(const void* peer, std::uint64_t joinSeq) {
  const int id = m_nNextId++;
  m_members[peer] = Member{id, joinSeq, {}};
  return id;
}

// Answers 0 for a peer that is not on the roster.
std::uint64_t CSessionRoster::JoinSeqOf(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr ? m->joinSeq : 0;
}

void CSessionRoster::Remove(const void* peer) {
  const auto it = m_members.find(peer);
  if (it == m_members.end()) return;
  // m_nSpeakers must match the members whose speaks is set, since Guests() subtracts it from the
  // unsigned map size.
  if (it->second.speaks) --m_nSpeakers;
  m_members.erase(it);
}

void CSessionRoster::Announce(const void* peer, const std::string& alias) {
  const auto it = m_members.find(peer);
  if (it == m_members.end()) return;
  it->second.alias = alias;
  // Counted on the first announcement only; a repeated one just replaces the alias.
  if (!it->second.speaks) ++m_nSpeakers;
  it->second.speaks = true;
}

const CSessionRoster::Member* CSessionRoster::Find(const void* peer) const {
  const auto it = m_members.find(peer);
  return it == m_members.end() ? nullptr : &it->second;
}

bool CSessionRoster::Speaks(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr && m->speaks;
}

int CSessionRoster::IdOf(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr ? m->id : 0;
}

const std::string& CSessionRoster::AliasOf(const void* peer) const {
  // Static, so the reference returned for an unknown peer stays valid after the call.
  static const std::string kNone;
  const Member* m = Find(peer);
  return m != nullptr ? m->alias : kNone;
}

void CSessionRoster::AppendJoin(std::vector<std::uint8_t>& out, const Member& m) const {
  // Colours 1 to 15 in turn: never black, the usual background.
  CExtensionRecord{EXT_JOIN, {m.id, 1 + (m.id - 1) % 15, m.speaks ? 0 : 1}, {m.alias}}.AppendTo(out);
}

void CSessionRoster::AppendJoin(std::vector<std::uint8_t>& out, const void* peer) const {
  if (const Member* m = Find(peer)) AppendJoin(out, *m);
}

void CSessionRoster::AppendWelcome(std::vector<std::uint8_t>& out, const void* peer) const {
  // In the order they joined.
  std::vector<const Member*> others;
  others.reserve(m_members.size());
  for (const auto& [who, m] : m_members)
    if (who != peer) others.push_back(&m);
  // The map has no order of its own, but ids only grow, so sorting by id gives the order of
  // joining.
  std::sort(others.begin(), others.end(), [](const Member* a, const Member* b) { return a->id < b->id; });
  for (const Member* m : others) AppendJoin(out, *m);
  for (const auto& line : m_chat) out.insert(out.end(), line.begin(), line.end());
  out.insert(out.end(), m_description.begin(), m_description.end());
}

void CSessionRoster::AddChat(std::vector<std::uint8_t>& out, const void* peer, std::int64_t time,
                             const std::string& text) {
  std::vector<std::uint8_t> line;
  // Encoded once with the sender's present id and alias, so newcomers get the line unchanged even
  // after the sender has left. An unknown peer is written as id 0 with an empty alias.
  CExtensionRecord{EXT_CHAT, {IdOf(peer), time}, {AliasOf(peer), text}}.AppendTo(line);
  out.insert(out.end(), line.begin(), line.end());
  m_chat.push_back(std::move(line));
  // The 201st line pushes out the oldest.
  if (m_chat.size() > kMaxChatLines) m_chat.pop_front();
}

void CSessionRoster::SetDescription(std::vector<std::uint8_t>& out, std::vector<std::string> fields) {
  // AppendTo adds to the end, so the old record has to go first.
  m_description.clear();
  CExtensionRecord{EXT_DESCRIPTION, {}, std::move(fields)}.AppendTo(m_description);
  out.insert(out.end(), m_description.begin(), m_description.end());
}
