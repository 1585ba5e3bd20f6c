#pragma once
// How a server tells a live connection from a lost one, and how long it keeps a member
// whose connection was lost so that it can come back as itself. The defaults are the
// wire extension's (and, for the stall, every peer's); a test sets shorter ones.

#include <algorithm>

struct CServerLiveness {
  // An announced copy that has been sent nothing for this long is sent EXT_ALIVE.
  static constexpr int kAliveEveryMs = 3000;
  // An announced copy heard nothing from for this long is taken as lost, and cut off.
  static constexpr int kSilenceMs = 30000;
  // A lost member may come back within this long; then it is forgotten.
  static constexpr int kResumeWindowMs = 300000;
  // A connection that has records waiting, fallen behind or ending, and takes nothing
  // for this long is cut off as lost.
  static constexpr int kStallMs = 10000;

  int aliveEveryMs = kAliveEveryMs;
  int silenceMs = kSilenceMs;
  int resumeWindowMs = kResumeWindowMs;
  int stallMs = kStallMs;
  // A newcomer that has neither announced itself nor sent records for this long is told
  // to the others as a guest (one that only watches, of the original records).
  static constexpr int kGuestGraceMs = 1500;
  int guestGraceMs = kGuestGraceMs;
  // While a copy may come back, a newcomer's greeting waits this long for its first
  // records: a returning copy names the picture it has, and is sent only what differs.
  static constexpr int kGreetingHoldMs = 250;
  int greetingHoldMs = kGreetingHoldMs;

  // How often a loop with connections looks at them: a third of the shortest of the
  // three, so that none is late by more than that, and at most once a second.
  int TickMs() const { return std::clamp(std::min({aliveEveryMs, silenceMs, resumeWindowMs}) / 3, 10, 1000); }
};
