/*
 * Keeps the participants of a session by their connection's pointer and encodes the records that
 * describe them. Add enters a guest and queues it in m_untold; Announce or Resume makes it a
 * speaker with a token. Lose moves a speaker into m_lost, where Resume can find it by that token,
 * while a guest goes by Remove. AppendWelcome lists just those whose told flag is set. m_nSpeakers
 * has to follow the speaks flags, because Guests() is worked out from it.
 */
#include "server/session_roster.h"

#include <algorithm>

#include "records/extension_record.h"
#include "server/secret_word.h"

CSessionRoster::CSessionRoster() : m_nSession(NewSecretWord()) {}

int CSessionRoster::Add(const void* peer, std::uint64_t joinSeq, Clock::time_point when) {
  const int id = m_nNextId++;
  m_members[peer] = Member{id, joinSeq, {}};
  m_untold.emplace_back(peer, when);
  return id;
}

bool CSessionRoster::Tell(const void* peer) {
  const auto it = m_members.find(peer);
  if (it == m_members.end() || it->second.told) return false;
  it->second.told = true;
  return true;
}

bool CSessionRoster::Told(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr && m->told;
}

// Stops at the first entry not before cutoff, so it counts on Add being given times that do not
// run backwards.
void CSessionRoster::TellAddedBefore(Clock::time_point cutoff, std::vector<const void*>& due) {
  // A peer that went and a new one at its address: the newer entry is behind this one,
  // and a member is told once whichever entry reaches it.
  while (!m_untold.empty() && m_untold.front().second < cutoff) {
    const void* peer = m_untold.front().first;
    m_untold.pop_front();
    if (Tell(peer)) due.push_back(peer);
  }
}

std::uint64_t CSessionRoster::JoinSeqOf(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr ? m->joinSeq : 0;
}

// The peer's entry in m_untold may stay behind; TellAddedBefore drops it later, when Tell finds no
// such member.
void CSessionRoster::Remove(const void* peer) {
  const auto it = m_members.find(peer);
  if (it == m_members.end()) return;
  if (it->second.speaks) --m_nSpeakers;
  m_members.erase(it);
}

// A second announcement replaces alias and token, but the speaker is counted once.
void CSessionRoster::Announce(const void* peer, const std::string& alias) {
  const auto it = m_members.find(peer);
  if (it == m_members.end()) return;
  it->second.alias = alias;
  if (!it->second.speaks) ++m_nSpeakers;
  it->second.speaks = true;
  it->second.token = NewSecretWord();
}

std::uint64_t CSessionRoster::TokenOf(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr ? m->token : 0;
}

void CSessionRoster::AddApplied(const void* peer, std::int64_t count) {
  const auto it = m_members.find(peer);
  if (it != m_members.end()) it->second.applied += count;
}

std::int64_t CSessionRoster::AppliedOf(const void* peer) const {
  const Member* m = Find(peer);
  return m != nullptr ? m->applied : 0;
}

// The loop does not stop at a match: a mask of all ones takes who, a mask of zero keeps found.
// Guests hold token 0, so a caller must rule out 0 first, or a guest could be the answer.
const void* CSessionRoster::Holder(std::uint64_t token) const {
  std::uintptr_t found = 0;
  for (const auto& [who, m] : m_members) {
    const auto same = static_cast<std::uintptr_t>(SameWordMask(m.token, token));
    found = (found & ~same) | (reinterpret_cast<std::uintptr_t>(who) & same);
  }
  return reinterpret_cast<const void*>(found);
}

CSessionRoster::Comeback CSessionRoster::Resume(const void* peer, std::uint64_t token) {
  Comeback back;
  const auto self = m_members.find(peer);
  // A guest holds token 0: it names nobody.
  if (token == 0 || self == m_members.end() || self->second.speaks) return back;
  // Both places are searched whatever either holds.
  const void* previous = Holder(token);
  std::optional<CLostMembers::Member> lost = m_lost.Take(token);
  // Stays valid when old is erased below: unordered_map::erase invalidates references to the
  // erased element only. And previous is not peer itself, whose token as a guest is still 0.
  Member& m = self->second;
  // Noted before the id and the told flag are overwritten, so the answer can still name the guest
  // that is gone.
  back.guestId = m.id;
  back.guestTold = m.told;
  if (previous != nullptr) {
    // Its old connection is not yet known to be lost: this one takes the member over.
    const auto old = m_members.find(previous);
    m.id = old->second.id;
    m.alias = std::move(old->second.alias);
    m.applied = old->second.applied;
    // Balances the increment below: a takeover leaves the count as it was, a member from m_lost
    // adds one.
    --m_nSpeakers;
    m_members.erase(old);
    back.previous = previous;
  } else if (lost) {
    m.id = lost->id;
    m.alias = std::move(lost->alias);
    m.applied = lost->applied;
  } else {
    // A fresh answer, because back already carries the guest's id; peer stays a guest.
    return Comeback{};
  }
  m.token = token;
  m.speaks = true;
  m.told = true;  // as the member it was
  ++m_nSpeakers;
  back.found = true;
  return back;
}

bool CSessionRoster::Lose(const void* peer, Clock::time_point when, int& forgotten) {
  forgotten = 0;
  const auto it = m_members.find(peer);
  if (it == m_members.end() || !it->second.speaks) return false;
  Member& m = it->second;
  // Must come before the erase, which ends the member m refers to.
  forgotten = m_lost.Keep(CLostMembers::Member{m.id, std::move(m.alias), m.token, m.applied}, when);
  --m_nSpeakers;
  m_members.erase(it);
  return true;
}

void CSessionRoster::ForgetLost(Clock::time_point cutoff, std::vector<int>& forgotten) {
  m_lost.ForgetBefore(cutoff, forgotten);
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
  static const std::string kNone;
  const Member* m = Find(peer);
  return m != nullptr ? m->alias : kNone;
}

// Id 15 gets colour 1 + 14 % 15 = 15, and id 16 starts over with 1 + 15 % 15 = 1.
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
    if (who != peer && m.told) others.push_back(&m);
  // The map has no order of its own. Ids grow with each Add, so a member that came back stands at
  // its old place.
  std::sort(others.begin(), others.end(), [](const Member* a, const Member* b) { return a->id < b->id; });
  for (const Member* m : others) AppendJoin(out, *m);
  for (const auto& line : m_chat) out.insert(out.end(), line.begin(), line.end());
  out.insert(out.end(), m_description.begin(), m_description.end());
}

void CSessionRoster::AddChat(std::vector<std::uint8_t>& out, const void* peer, std::int64_t time,
                             const std::string& text) {
  std::vector<std::uint8_t> line;
  CExtensionRecord{EXT_CHAT, {IdOf(peer), time}, {AliasOf(peer), text}}.AppendTo(line);
  out.insert(out.end(), line.begin(), line.end());
  // Kept as encoded, id and alias included, so the line can still be told after its sender has
  // gone. The 201st line pushes out the oldest.
  m_chat.push_back(std::move(line));
  if (m_chat.size() > kMaxChatLines) m_chat.pop_front();
}

void CSessionRoster::SetDescription(std::vector<std::uint8_t>& out, std::vector<std::string> fields) {
  m_description.clear();
  m_descriptionTexts = fields;
  CExtensionRecord{EXT_DESCRIPTION, {}, std::move(fields)}.AppendTo(m_description);
  out.insert(out.end(), m_description.begin(), m_description.end());
}
