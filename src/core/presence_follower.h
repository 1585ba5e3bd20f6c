#pragma once
// Keeps the presence model as the server's records of the extension tell it: who joins,
// leaves, loses the connection and comes back, where their cursors are, and what is said.
// What the sharing session hands it after the server's answer; plain data, no widgets.

#include <cstdint>
#include <string>
#include <vector>

#include "core/presence.h"

struct CExtensionRecord;

class CPresenceFollower {
 public:
  // What changed after a record: the participants, the chat, or both.
  struct Change {
    bool participants = false;
    bool chat = false;
  };

  explicit CPresenceFollower(CPresence& presence) : m_presence(presence) {}

  // The server answered on a new connection, naming this copy ownId: the others will be
  // listed again, and its chat history sent again.
  void Answered(int ownId);
  // The connection went: the others are no longer known; what was said stays.
  void Forget();
  // A record of the extension about the others; those it does not concern change nothing.
  Change Take(const CExtensionRecord& record);

 private:
  Change Joined(const CExtensionRecord& record);
  Change Left(int id, bool lost);
  // How a note names a participant.
  static std::string Who(const CPresence::Participant& p);
  // "ann, bob and 2 guests are here": the welcome's note as it stands.
  std::string WelcomeNote() const;

  CPresence& m_presence;
  int m_nOwnId = 0;
  // The others as they were before the last answer: their joins are no news.
  std::vector<int> m_knownBefore;
  // Those whose connection was lost: their coming back is news of its own.
  std::vector<int> m_lost;
  // Chat lines the server sends again after an answer are already here.
  bool m_bChatReplay = false;
  // A newcomer's answer lists who is there: one note for them all, until another record.
  bool m_bWelcome = false;
  std::vector<std::string> m_welcomeNames;
  int m_nWelcomeGuests = 0;
};
