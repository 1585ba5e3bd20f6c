#pragma once
// The largest picture the program holds, in cells (and so along either side): a file
// that would make more is refused, and a peer may not announce more. Far above anything a
// user can make (a 65535-column picture still gets 1024 rows), yet its 128 MiB of cells
// are always allocatable.

#include <cstdint>

constexpr std::int64_t kMaxPictureCells = std::int64_t{64} * 1024 * 1024;
