/*
 * Decides whether a chat line may be sent by validating and counting its characters in one pass,
 * then holding the count against the limits.
 */
#include "view/chat_text.h"

#include <QCoreApplication>

#include "records/extension_record.h"
#include "records/record_table.h"

std::size_t CChatText::CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  return IsValidUtf8(utf8, &count) ? count : std::string::npos;
}

std::string CChatText::Refusal(const std::string& utf8) {
  const std::size_t count = CountCharacters(utf8);
  // This test has to come first: npos is the largest size_t and would otherwise be reported as a
  // line that is too long.
  if (count == std::string::npos)
    return QCoreApplication::translate("CChatText", "The line is not valid UTF-8 text.").toStdString();
  if (count == 0) return QCoreApplication::translate("CChatText", "The line is empty.").toStdString();
  if (count > kMaxChatChars)
    return QCoreApplication::translate("CChatText", "The line has %1 characters; a line holds at most %2.")
        .arg(count)
        .arg(kMaxChatChars)
        .toStdString();
  return {};
}
