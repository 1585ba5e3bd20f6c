#pragma once
// The members of a session whose connection was lost, kept a while so that each can come
// back as itself: its id, alias, token and how many of its records the server applied.
// At most kMaxKept, the longest lost forgotten first, so that what peers do never makes
// the list grow past it. Guarded by the relay hub's lock.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class CLostMembers {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxKept = 4096;

  struct Member {
    int id = 0;
    std::string alias;
    std::uint64_t token = 0;
    std::int64_t applied = 0;
  };

  // Keeps member, lost at when (no earlier than the last one kept). Answers the id of
  // the one forgotten to make room, or 0.
  int Keep(Member member, Clock::time_point when);
  // The member whose token is token, no longer kept. Every kept token is compared,
  // whichever matches.
  std::optional<Member> Take(std::uint64_t token);
  // Whether a member with token is kept, comparing every kept token likewise.
  bool Has(std::uint64_t token) const;
  // Forgets those lost before cutoff; appends their ids to forgotten.
  void ForgetBefore(Clock::time_point cutoff, std::vector<int>& forgotten);
  std::size_t Size() const { return m_kept.size(); }

 private:
  struct Kept {
    Member member;
    Clock::time_point when;
  };
  std::deque<Kept> m_kept;  // the longest lost first
};
