#pragma once
// The frames of a session played as an animation: one per moment of change, the time
// between them divided by the speed and long pauses cut short, and moments closer
// together than a frame can show (or too many for the frame count) shown as one.

#include <cstdint>
#include <vector>

struct SessionFrame {
  std::uint64_t ms;       // the moment of the record the frame shows
  std::uint32_t delayMs;  // how long it shows
};

class CSessionFrames {
 public:
  static constexpr std::uint32_t kShortestMs = 20;     // what viewers show at the most
  static constexpr std::uint32_t kLongestPauseMs = 1000;
  static constexpr std::uint32_t kLastFrameMs = 3000;  // the finished picture stays a while

  // moments: the distinct times of change, in order; at least one frame when there are any.
  static std::vector<SessionFrame> Plan(const std::vector<std::uint64_t>& moments, unsigned speed,
                                        std::size_t maxFrames);
};
