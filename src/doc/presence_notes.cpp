/*
 * Builds translated status lines by matching participants by id against the map kept from the
 * previous call, so a changed alias alone yields no line.
 */
#include "doc/presence_notes.h"

#include <QCoreApplication>

std::string CPresenceNotes::Name(const CPresence::Participant& participant) {
  if (participant.guest)
    return participant.alias.empty() ? QCoreApplication::translate("CPresenceNotes", "guest").toStdString()
                                     : QCoreApplication::translate("CPresenceNotes", "%1 (guest)")
                                           .arg(QString::fromStdString(participant.alias))
                                           .toStdString();
  // With no alias, the id tells participants apart: id 3 shows as "participant 3".
  return participant.alias.empty()
             ? QCoreApplication::translate("CPresenceNotes", "participant %1").arg(participant.id).toStdString()
             : participant.alias;
}

std::vector<std::string> CPresenceNotes::Follow(const CPresence& presence) {
  std::vector<std::string> notes;
  std::map<int, std::string> now;
  for (const CPresence::Participant& p : presence.Participants()) {
    now[p.id] = Name(p);
    if (!m_known.contains(p.id))
      notes.push_back(QCoreApplication::translate("CPresenceNotes", "%1 joined")
                          .arg(QString::fromStdString(now[p.id]))
                          .toStdString());
  }
  // Whoever left is gone from presence, so the name comes from the previous call's map, in id
  // order.
  for (const auto& [id, name] : m_known)
    if (!now.contains(id))
      notes.push_back(
          QCoreApplication::translate("CPresenceNotes", "%1 left").arg(QString::fromStdString(name)).toStdString());
  // Stored even when there are no notes, so a later "left" line carries the latest alias.
  m_known = std::move(now);
  return notes;
}
