#pragma once
// Who takes part in a session, as the copies that speak the wire extension are told: an
// id, an alias and a colour for every participant (those that speak only the original
// records are guests), the last chat lines for newcomers, and the picture's description.
// Encodes the records that tell it; guarded by the relay hub's lock. Looking a member up
// costs the same with ten or ten thousand there: every relayed burst asks of its sender.
//
// A member that speaks the extension holds a token, its secret for coming back: when its
// connection is lost it is kept (CLostMembers) and a new connection that names the token
// becomes that member again, with its id, alias and count of applied records.

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/lost_members.h"

class CSessionRoster {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxChatLines = 200;

  // The session's id is chosen here, once.
  CSessionRoster();
  std::uint64_t Session() const { return m_nSession; }

  // A new participant (joined at the hub's joinSeq), a guest until it announces itself;
  // answers its id (1 and up). The others are not told of it yet: see Tell.
  int Add(const void* peer, std::uint64_t joinSeq, Clock::time_point when = Clock::now());
  std::uint64_t JoinSeqOf(const void* peer) const;
  void Remove(const void* peer);
  // The participant announced the extension under alias: it is given a token.
  void Announce(const void* peer, const std::string& alias);
  bool Speaks(const void* peer) const;
  // The token of a participant that speaks the extension; 0 for a guest.
  std::uint64_t TokenOf(const void* peer) const;
  // Records of peer's (those EXT_CONFIRM counts) applied: counted across its connections.
  void AddApplied(const void* peer, std::int64_t count);
  std::int64_t AppliedOf(const void* peer) const;

  // What a participant that came back was.
  struct Comeback {
    bool found = false;
    int guestId = 0;                // its id as a guest on the new connection, now gone
    bool guestTold = false;         // whether the others were told of that guest
    const void* previous = nullptr; // its old connection, when that was not yet lost
  };
  // peer, a guest so far, announces itself with token: when a member holds it (lost, or
  // still on another connection, which then is no member any more), peer becomes that
  // member. Every token is compared, whichever matches.
  Comeback Resume(const void* peer, std::uint64_t token);
  // peer's connection was lost. A member that speaks the extension is kept to come back
  // and is no participant any more (true; forgotten is the id of one forgotten to make
  // room, or 0); a guest is left as it is, to be removed.
  bool Lose(const void* peer, Clock::time_point when, int& forgotten);
  // Forgets the members lost before cutoff; appends their ids.
  void ForgetLost(Clock::time_point cutoff, std::vector<int>& forgotten);
  // Whether token names a member that could come back now: one lost, or one on another
  // connection still.
  bool Keeps(std::uint64_t token) const { return token != 0 && (Holder(token) != nullptr || m_lost.Has(token)); }
  // Members lost and kept to come back.
  std::size_t Lost() const { return m_lost.Size(); }
  // How many have announced themselves: with none, the extension's records reach nobody.
  std::size_t Speakers() const { return m_nSpeakers; }
  // How many speak only the original records (or have not announced themselves yet).
  std::size_t Guests() const { return m_members.size() - m_nSpeakers; }
  int IdOf(const void* peer) const;
  const std::string& AliasOf(const void* peer) const;

  // EXT_JOIN of peer as it stands.
  void AppendJoin(std::vector<std::uint8_t>& out, const void* peer) const;
  // A newcomer is told to the others once it is known what it is: when it announces
  // itself (by its alias, or as the member it was), when it sends records of its own, or
  // when it has said nothing for a while (a guest that only watches). Marks peer as told;
  // false when it was told already or is no participant.
  bool Tell(const void* peer);
  bool Told(const void* peer) const;
  // Marks those added before cutoff and not yet told, in the order they came; appends them.
  void TellAddedBefore(Clock::time_point cutoff, std::vector<const void*>& due);
  // What a copy that has just announced is told: the others, the chat, the description.
  void AppendWelcome(std::vector<std::uint8_t>& out, const void* peer) const;
  // A chat line, kept for newcomers; appends its EXT_CHAT.
  void AddChat(std::vector<std::uint8_t>& out, const void* peer, std::int64_t time, const std::string& text);
  // The description every newcomer is told; appends its EXT_DESCRIPTION.
  void SetDescription(std::vector<std::uint8_t>& out, std::vector<std::string> fields);
  // Its texts (title, author, group, date, comments); empty while there is none.
  const std::vector<std::string>& DescriptionTexts() const { return m_descriptionTexts; }

 private:
  struct Member {
    int id;
    std::uint64_t joinSeq;
    std::string alias;
    bool speaks = false;
    std::uint64_t token = 0;
    std::int64_t applied = 0;
    bool told = false;  // the others know of it
  };
  const Member* Find(const void* peer) const;
  // The participant holding token (not 0); null when none. No branch on a token.
  const void* Holder(std::uint64_t token) const;
  void AppendJoin(std::vector<std::uint8_t>& out, const Member& member) const;

  std::uint64_t m_nSession;
  std::unordered_map<const void*, Member> m_members;
  // Members not yet told, in the order they were added (some may have gone or been told).
  std::deque<std::pair<const void*, Clock::time_point>> m_untold;
  CLostMembers m_lost;
  int m_nNextId = 1;
  std::size_t m_nSpeakers = 0;
  std::deque<std::vector<std::uint8_t>> m_chat;  // each line's record as it went
  std::vector<std::uint8_t> m_description;       // its record, empty while there is none
  std::vector<std::string> m_descriptionTexts;
};
