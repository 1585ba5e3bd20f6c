#pragma once
// Who else shares the picture and what they said: filled by the connection from the
// records of the wire extension, read by the panels and the canvas. Plain data, no
// widgets; the core tells its host after each change.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "model/cell.h"

class CPresence {
 public:
  struct Participant {
    int id = 0;
    std::string alias;
    int colour = 0;  // 0-15, an index into the picture's palette
    int col = -1, row = -1;
    CellRect selection{};  // empty = none
    bool idle = false;
    bool guest = false;  // speaks only the original records: no cursor
  };
  struct ChatLine {
    std::string alias;
    std::int64_t time = 0;  // unix seconds
    std::string text;       // UTF-8
    bool notice = false;    // a refusal or a join/leave note
  };

  // The most chat lines kept; older ones go first.
  static constexpr std::size_t kMaxChatLines = 200;

  const std::vector<Participant>& Participants() const { return m_participants; }
  const std::vector<ChatLine>& Chat() const { return m_chat; }  // oldest first

  // A participant with this id already listed is updated instead.
  void Join(const Participant& participant);
  // Nothing when the id is not listed.
  void Update(const Participant& participant);
  void Leave(int id);
  void AddChat(const ChatLine& line);
  // A note of this copy's own (who came and went, a refusal), stamped with the time now.
  static ChatLine Notice(std::string text);
  // The last line says text instead: a note that grows as news of it arrives.
  void AmendLastChat(std::string text);
  // A line alike in alias, time and text is already there.
  bool HasChat(const ChatLine& line) const;
  // The others go; what was said stays.
  void ClearParticipants() { m_participants.clear(); }
  void Clear();

  // The participant with id, or null.
  const Participant* Find(int id) const;

 private:
  std::vector<Participant> m_participants;
  std::vector<ChatLine> m_chat;
};
