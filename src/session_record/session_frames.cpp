#include "session_record/session_frames.h"

#include <algorithm>

std::vector<SessionFrame> CSessionFrames::Plan(const std::vector<std::uint64_t>& moments, unsigned speed,
                                               std::size_t maxFrames) {
  std::vector<SessionFrame> frames;
  if (moments.empty() || maxFrames == 0) return frames;
  speed = std::max(1u, speed);
  // A moment is shown once the frame before has shown long enough; the last always is.
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const bool last = i + 1 == moments.size();
    if (!frames.empty() && !last && (moments[i] - frames.back().ms) / speed < kShortestMs) continue;
    frames.push_back(SessionFrame{moments[i], 0});
  }
  // Too many still: keep evenly spread ones, the first and the last among them.
  if (frames.size() > maxFrames) {
    std::vector<SessionFrame> kept;
    const std::size_t n = frames.size();
    for (std::size_t k = 0; k < maxFrames; ++k) {
      const std::size_t at = maxFrames == 1 ? n - 1 : k * (n - 1) / (maxFrames - 1);
      if (kept.empty() || kept.back().ms != frames[at].ms) kept.push_back(frames[at]);
    }
    frames.swap(kept);
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i + 1 == frames.size()) {
      frames[i].delayMs = kLastFrameMs;
      break;
    }
    const std::uint64_t gap = (frames[i + 1].ms - frames[i].ms) / speed;
    frames[i].delayMs = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(gap, kShortestMs, kLongestPauseMs));
  }
  return frames;
}
