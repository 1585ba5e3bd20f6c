/*
 * Decides whether a chat line may be sent by decoding its UTF-8 strictly and counting code points,
 * not bytes. Refusal turns the result of CountCharacters into the user's message.
 */
#include "view/chat_text.h"

#include <cstdint>

std::size_t CChatText::CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t length = 0;
    // least is the smallest code that needs this many bytes: C0 80 decodes to 0, below 0x80, and
    // is refused.
    std::uint32_t code = 0, least = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return std::string::npos;
    }
    if (i + length > utf8.size()) return std::string::npos;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::string::npos;
      // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::string::npos;
    i += length;
  }
  return count;
}

std::string CChatText::Refusal(const std::string& utf8) {
  const std::size_t count = CountCharacters(utf8);
  // npos is the largest size_t, so it must be tested before the length limit.
  if (count == std::string::npos) return "The line is not valid UTF-8 text.";
  if (count == 0) return "The line is empty.";
  if (count > kMaxCharacters)
    return "The line has " + std::to_string(count) + " characters; a line holds at most " +
           std::to_string(kMaxCharacters) + ".";
  return {};
}
