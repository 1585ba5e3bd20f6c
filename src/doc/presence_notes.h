#pragma once
// The status-bar lines about who came and went: each time the participants change it
// compares them with those it saw last and says who joined and who left.

#include <map>
#include <string>
#include <vector>

#include "core/presence.h"

class CPresenceNotes {
 public:
  // "ALIAS joined" and "ALIAS left", in that order; empty when nobody came or went.
  std::vector<std::string> Follow(const CPresence& presence);
  // Forgets who was there (a connection ended): the next participants are all new.
  void Reset() { m_known.clear(); }

  // The name a participant is shown by: its alias, or "guest" for a peer without one.
  static std::string Name(const CPresence::Participant& participant);

 private:
  std::map<int, std::string> m_known;  // id -> name
};
