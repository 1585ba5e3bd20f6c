/*
 * Refills by the time since the last call, up to the burst, then takes one whole token.
 */
#include "server/token_bucket.h"

#include <algorithm>

bool CTokenBucket::Take(Clock::time_point now) {
  if (m_last != Clock::time_point{}) {
    const double seconds = std::chrono::duration<double>(now - m_last).count();
    m_dTokens = std::min(m_dBurst, m_dTokens + seconds * m_dPerSecond);
  }
  m_last = now;
  if (m_dTokens < 1) return false;
  m_dTokens -= 1;
  return true;
}
