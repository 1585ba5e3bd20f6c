/*
 * Holds lost members in order of loss: Keep appends at the back, so making room and expiry both
 * work from the front, while Take and Has scan every token.
 */
#include "server/lost_members.h"

#include "server/secret_word.h"

int CLostMembers::Keep(Member member, Clock::time_point when) {
  int forgotten = 0;
  if (m_kept.size() >= kMaxKept) {
    forgotten = m_kept.front().member.id;
    m_kept.pop_front();
  }
  m_kept.push_back(Kept{std::move(member), when});
  return forgotten;
}

std::optional<CLostMembers::Member> CLostMembers::Take(std::uint64_t token) {
  // The place of the match, chosen without a branch on any token; one past the end
  // when there is none.
  std::uint64_t found = m_kept.size();
  for (std::size_t i = 0; i < m_kept.size(); ++i) {
    const std::uint64_t same = SameWordMask(m_kept[i].member.token, token);
    // A match puts i in found, a mismatch leaves it: with three kept and a match at 1, found
    // starts at 3 and ends at 1.
    found = (found & ~same) | (std::uint64_t{i} & same);
  }
  // Zero is the token of a default Member, so it finds nobody.
  if (token == 0 || found == m_kept.size()) return std::nullopt;
  const auto at = m_kept.begin() + static_cast<std::ptrdiff_t>(found);
  Member member = std::move(at->member);
  m_kept.erase(at);
  return member;
}

bool CLostMembers::Has(std::uint64_t token) const {
  std::uint64_t any = 0;
  for (const Kept& kept : m_kept) any |= SameWordMask(kept.member.token, token);
  return token != 0 && any != 0;
}

void CLostMembers::ForgetBefore(Clock::time_point cutoff, std::vector<int>& forgotten) {
  // Stopping at the first recent entry relies on Keep being given times that never go back.
  while (!m_kept.empty() && m_kept.front().when < cutoff) {
    forgotten.push_back(m_kept.front().member.id);
    m_kept.pop_front();
  }
}
