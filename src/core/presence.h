#pragma once
// Who else is in a shared picture and what they said: the participants with their
// alias, colour, cursor and selection, and the last lines of the chat. Plain data that
// the connection fills and the windows show.

#include <cstdint>
#include <string>
#include <vector>

#include "model/cell.h"

class CPresence {
 public:
  struct Participant {
    int id = 0;
    std::string alias;
    int colour = 0;  // 0-15
    int col = -1, row = -1;
    CellRect selection{};  // empty = none
    bool idle = false;
    bool guest = false;  // a peer that speaks only the original records: no cursor
  };
  struct ChatLine {
    std::string alias;
    std::int64_t time = 0;  // unix seconds
    std::string text;       // UTF-8
    bool notice = false;
  };
  static constexpr std::size_t kMaxChatLines = 200;

  const std::vector<Participant>& Participants() const { return m_participants; }
  // Oldest first, at most kMaxChatLines kept.
  const std::vector<ChatLine>& Chat() const { return m_chat; }

  // A participant already known by its id is updated instead.
  void Join(const Participant& participant);
  // An unknown id is ignored.
  void Update(const Participant& participant);
  void Leave(int id);
  void AddChat(const ChatLine& line);
  void Clear();

 private:
  std::vector<Participant> m_participants;
  std::vector<ChatLine> m_chat;
};
