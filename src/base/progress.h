#pragma once
// How far long work has come (bytes read or written, frames made), for whoever shows it;
// it answers false when the user asked to stop, and the work then ends as cancelled.

#include <cstdint>

class CProgress {
 public:
  virtual ~CProgress() = default;
  // total 0: not known (a file being written).
  virtual bool Continue(std::uint64_t done, std::uint64_t total) = 0;
};
