#pragma once
// One record of the wire extension as values: its kind and its fields in the order the
// table of record_table.h gives them (numbers and texts apart, each in order).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/record_table.h"

struct CExtensionRecord {
  std::uint8_t kind = 0;
  std::vector<std::int64_t> ints;   // the kInt and kInt64 fields, in order
  std::vector<std::string> texts;   // the kText and kBytes fields, in order

  std::int64_t Int(std::size_t i) const { return i < ints.size() ? ints[i] : 0; }
  const std::string& Text(std::size_t i) const;

  // Appends the whole record (header and payload words) to out. Missing fields are 0 or
  // empty; a text or bytes are cut to the table's bound.
  void AppendTo(std::vector<std::uint8_t>& out) const;
  // The fields of kind from a payload; nothing when the payload does not hold exactly
  // the fields of a known kind, a text or bytes are too long or a text is not valid UTF-8.
  static std::optional<CExtensionRecord> Parse(std::uint8_t kind, const std::uint8_t* payload, std::size_t size);
};

// Valid UTF-8 (shortest forms, no surrogates, at most U+10FFFF); counts the characters.
bool IsValidUtf8(const std::string& text, std::size_t* characters = nullptr);
