#pragma once
// The largest picture a session may be resized to: what the file it is saved to can hold
// (an XBin file's sides are 16-bit numbers, say) and what the editor holds at all. A
// resize past it is refused, since every later save would fail.

#include <cstdint>

#include "model/picture_limits.h"
#include "records/records.h"

struct CPictureBounds {
  std::int64_t width = kMaxPictureCells;
  std::int64_t height = kMaxPictureCells;
  std::int64_t cells = kMaxPictureCells;

  // width x height (both at least 1) fits, and a peer may make this end hold it.
  bool Holds(std::int64_t w, std::int64_t h) const {
    return w >= 1 && h >= 1 && w <= width && h <= height && w * h <= cells && IsAcceptablePictureSize(w, h);
  }
};
