#pragma once
// What a chat line may be: UTF-8 text of at most kMaxChatChars (records/record_table.h) characters, not empty.

#include <cstddef>
#include <string>

class CChatText {
 public:
  // Why utf8 cannot be sent, as the user is told; empty when it can.
  static std::string Refusal(const std::string& utf8);
  // The characters of valid UTF-8 text; npos when it is not valid.
  static std::size_t CountCharacters(const std::string& utf8);
};
