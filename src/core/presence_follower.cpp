/*
 * Turns the server's records into changes to a CPresence it shares with its owner, and tells the
 * caller which part changed. Answered() starts each connection: it notes who was listed, empties
 * the list and sets the flags for replayed chat and for the welcome. Take() then sends each record
 * to its handler, and Joined() uses those notes to decide whether a join is news. The list of lost
 * participants outlives both Answered() and Forget(), so a return is noticed across connections.
 */
#include "core/presence_follower.h"

#include <algorithm>
#include <string>

#include "base/translation.h"
#include "core/presence.h"
#include "records/extension_record.h"

void CPresenceFollower::Answered(int ownId) {
  m_nOwnId = ownId;
  m_knownBefore.clear();
  // The ids must be copied before the list is cleared, or everyone would count as new.
  for (const CPresence::Participant& p : m_presence.Participants()) m_knownBefore.push_back(p.id);
  m_presence.ClearParticipants();
  m_bChatReplay = true;
  // A copy that knew nobody is told who is there, not that each of them joined.
  m_bWelcome = m_knownBefore.empty();
  m_welcomeNames.clear();
  m_nWelcomeGuests = 0;
}

void CPresenceFollower::Forget() {
  m_nOwnId = 0;
  m_presence.ClearParticipants();
}

CPresenceFollower::Change CPresenceFollower::Take(const CExtensionRecord& record) {
  // Any other record, even a cursor's, ends the welcome; the next newcomer gets a "joined" note of
  // their own.
  if (record.kind != EXT_JOIN) m_bWelcome = false;
  switch (record.kind) {
    case EXT_JOIN:
      return Joined(record);
    case EXT_LEAVE:
    case EXT_LOST:
      return Left(static_cast<int>(record.Int(0)), record.kind == EXT_LOST);
    case EXT_CURSOR: {
      const CPresence::Participant* known = m_presence.Find(static_cast<int>(record.Int(0)));
      if (known == nullptr) return {};
      // A copy is changed, not a fresh participant, because the record carries no alias, colour or
      // guest flag and Update() replaces the whole entry.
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
      m_presence.AddChat(CPresence::Notice(record.Text(0)));
      return {false, true};
    default:
      return {};
  }
}

CPresenceFollower::Change CPresenceFollower::Joined(const CExtensionRecord& record) {
  CPresence::Participant p;
  p.id = static_cast<int>(record.Int(0));
  // Keeps the palette index within 0-15 whatever arrives: 17 becomes 1.
  p.colour = static_cast<int>(record.Int(1) & 15);
  p.guest = record.Int(2) != 0;
  p.alias = record.Text(0);
  // The server may list this copy too; it is not one of the others.
  if (p.id == m_nOwnId) return {};
  // Looked up before Join(), after which the id would always be found.
  const bool listed = m_presence.Find(p.id) != nullptr;
  const bool knownBefore = std::find(m_knownBefore.begin(), m_knownBefore.end(), p.id) != m_knownBefore.end();
  const auto lost = std::find(m_lost.begin(), m_lost.end(), p.id);
  m_presence.Join(p);
  const std::string who = Who(p);
  std::string note;
  // Tested first, so a lost participant is announced as back even during a welcome. The id is then
  // forgotten, so one loss gives one such note.
  if (lost != m_lost.end()) {
    m_lost.erase(lost);
    note = FillIn(TranslateText("CPresenceFollower", "%1 is back"), {who});
  } else if (!listed && !knownBefore && m_bWelcome) {
    // The first join of the welcome adds a line; later ones replace the text of the last line with
    // the longer list.
    const bool first = m_welcomeNames.empty() && m_nWelcomeGuests == 0;
    if (p.guest) ++m_nWelcomeGuests;
    else m_welcomeNames.push_back(who);
    if (first) m_presence.AddChat(CPresence::Notice(WelcomeNote()));
    else m_presence.AmendLastChat(WelcomeNote());
    return {true, true};
  } else if (!listed && !knownBefore) {
    note = FillIn(TranslateText("CPresenceFollower", "%1 joined"), {who});
  }
  if (!note.empty()) m_presence.AddChat(CPresence::Notice(note));
  // Someone already listed or known before the answer is updated without a note, so only the
  // participants count as changed.
  return {true, !note.empty()};
}

// A guest goes unnamed even if the record gave an alias. A participant with id 7 and no alias is
// "participant 7".
std::string CPresenceFollower::Who(const CPresence::Participant& p) {
  if (p.guest) return TranslateText("CPresenceFollower", "a guest");
  return p.alias.empty() ? FillIn(TranslateText("CPresenceFollower", "participant %1"), {std::to_string(p.id)})
                         : p.alias;
}

std::string CPresenceFollower::WelcomeNote() const {
  // A crowd is named up to a few; the note stays one short line.
  constexpr std::size_t kNamed = 8;
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < m_welcomeNames.size() && i < kNamed; ++i) parts.push_back(m_welcomeNames[i]);
  // Ten names and two guests give eight names, then "2 others" and "2 guests".
  const std::size_t unnamed = m_welcomeNames.size() > kNamed ? m_welcomeNames.size() - kNamed : 0;
  if (unnamed > 0)
    parts.push_back(FillIn(
        unnamed == 1 ? TranslateText("CPresenceFollower", "%1 other") : TranslateText("CPresenceFollower", "%1 others"),
        {std::to_string(unnamed)}));
  if (m_nWelcomeGuests == 1) parts.push_back(TranslateText("CPresenceFollower", "a guest"));
  if (m_nWelcomeGuests > 1)
    parts.push_back(FillIn(TranslateText("CPresenceFollower", "%1 guests"), {std::to_string(m_nWelcomeGuests)}));
  std::string text;
  // Commas between the parts, "and" before the last; a single part gets neither.
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? TranslateText("CPresenceFollower", " and ") : ", ") + parts[i];
  // A single part can still be plural, as in "3 guests are here", so the guests are counted too.
  // "%1 others" never stands alone, since eight names come before it.
  const bool one = parts.size() == 1 && m_nWelcomeGuests <= 1;
  return FillIn(
      one ? TranslateText("CPresenceFollower", "%1 is here") : TranslateText("CPresenceFollower", "%1 are here"),
      {text});
}

CPresenceFollower::Change CPresenceFollower::Left(int id, bool lost) {
  const CPresence::Participant* p = m_presence.Find(id);
  // An id not listed, such as this copy's own, leaves no note.
  if (p == nullptr) return {};
  // The name is taken before Leave(), which removes the entry p points to.
  const std::string who = Who(*p);
  m_presence.Leave(id);
  // Bounded like the chat: a crowd losing its connections keeps the newest.
  if (lost && m_lost.size() >= CPresence::kMaxChatLines) m_lost.erase(m_lost.begin());
  if (lost) m_lost.push_back(id);
  // Otherwise someone who left and came back on this connection would be taken for known and join
  // without a note.
  std::erase(m_knownBefore, id);
  m_presence.AddChat(CPresence::Notice(FillIn(lost ? TranslateText("CPresenceFollower", "%1 lost the connection")
                                                   : TranslateText("CPresenceFollower", "%1 left"),
                                              {who})));
  return {true, true};
}
