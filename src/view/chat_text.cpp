#include "view/chat_text.h"

#include "records/extension_record.h"
#include "records/record_table.h"

std::size_t CChatText::CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  return IsValidUtf8(utf8, &count) ? count : std::string::npos;
}

std::string CChatText::Refusal(const std::string& utf8) {
  const std::size_t count = CountCharacters(utf8);
  if (count == std::string::npos) return "The line is not valid UTF-8 text.";
  if (count == 0) return "The line is empty.";
  if (count > kMaxChatChars)
    return "The line has " + std::to_string(count) + " characters; a line holds at most " +
           std::to_string(kMaxChatChars) + ".";
  return {};
}
