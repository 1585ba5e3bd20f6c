#pragma once
// Who takes part in a session, as the copies that speak the wire extension are told: an
// id, an alias and a colour for every participant (those that speak only the original
// records are guests), the last chat lines for newcomers, and the picture's description.
// Encodes the records that tell it; guarded by the relay hub's lock. Looking a member up
// costs the same with ten or ten thousand there: every relayed burst asks of its sender.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class CSessionRoster {
 public:
  static constexpr std::size_t kMaxChatLines = 200;

  // A new participant (joined at the hub's joinSeq), a guest until it announces itself;
  // answers its id (1 and up).
  int Add(const void* peer, std::uint64_t joinSeq);
  std::uint64_t JoinSeqOf(const void* peer) const;
  void Remove(const void* peer);
  // The participant announced the extension under alias.
  void Announce(const void* peer, const std::string& alias);
  bool Speaks(const void* peer) const;
  // How many have announced themselves: with none, the extension's records reach nobody.
  std::size_t Speakers() const { return m_nSpeakers; }
  // How many speak only the original records (or have not announced themselves yet).
  std::size_t Guests() const { return m_members.size() - m_nSpeakers; }
  int IdOf(const void* peer) const;
  const std::string& AliasOf(const void* peer) const;

  // EXT_JOIN of peer as it stands.
  void AppendJoin(std::vector<std::uint8_t>& out, const void* peer) const;
  // What a copy that has just announced is told: the others, the chat, the description.
  void AppendWelcome(std::vector<std::uint8_t>& out, const void* peer) const;
  // A chat line, kept for newcomers; appends its EXT_CHAT.
  void AddChat(std::vector<std::uint8_t>& out, const void* peer, std::int64_t time, const std::string& text);
  // The description every newcomer is told; appends its EXT_DESCRIPTION.
  void SetDescription(std::vector<std::uint8_t>& out, std::vector<std::string> fields);

 private:
  struct Member {
    int id;
    std::uint64_t joinSeq;
    std::string alias;
    bool speaks = false;
  };
  const Member* Find(const void* peer) const;
  void AppendJoin(std::vector<std::uint8_t>& out, const Member& member) const;

  std::unordered_map<const void*, Member> m_members;
  int m_nNextId = 1;
  std::size_t m_nSpeakers = 0;
  std::deque<std::vector<std::uint8_t>> m_chat;  // each line's record as it went
  std::vector<std::uint8_t> m_description;       // its record, empty while there is none
};
