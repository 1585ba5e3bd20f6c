#pragma once
// A rate with a burst: up to burst at once, then perSecond on average. Not safe for
// concurrent use (its owner's thread or lock guards it).

#include <chrono>

class CTokenBucket {
 public:
  using Clock = std::chrono::steady_clock;

  CTokenBucket(double burst, double perSecond) : m_dBurst(burst), m_dPerSecond(perSecond), m_dTokens(burst) {}

  // True, taking a token, when one more may go at now.
  bool Take(Clock::time_point now);

 private:
  double m_dBurst;
  double m_dPerSecond;
  double m_dTokens;
  Clock::time_point m_last{};
};
