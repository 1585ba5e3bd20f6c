#pragma once
// One entry of a session record file as it is stored, for tests that write records
// by hand (damaged ones, say).

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> RecordEntry(std::uint64_t ms, std::uint8_t kind, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(ms >> (8 * i)));
  out.push_back(kind);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(body.size() >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
