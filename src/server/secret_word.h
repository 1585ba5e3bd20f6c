#pragma once
// The secrets of a session: its id and each member's token, 64 random bits from the
// system's source of randomness, never 0 (0 names no session and no member). A token is
// compared in constant time, so that how long a comparison takes tells nothing of it.

#include <cstdint>

// A new secret word.
std::uint64_t NewSecretWord();
// All ones when a equals b, else 0; no branch on either.
constexpr std::uint64_t SameWordMask(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t diff = a ^ b;
  // The top bit of diff | -diff is set exactly when diff is not 0.
  return ((diff | (0 - diff)) >> 63) - 1;
}
