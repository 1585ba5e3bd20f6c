// The lower layers' seam to the user's language: a text goes through the hook when one is
// installed and stays as written otherwise, and FillIn puts values in their places once.

#include <gtest/gtest.h>

#include <string>

#include "base/file_exception.h"
#include "base/translation.h"

namespace {

struct FillCase {
  const char* text;
  std::initializer_list<std::string> values;
  const char* expected;
};

TEST(FillIn, PutsEachValueInItsPlaceOnce) {
  const FillCase cases[] = {
      {"%1 was not found.", {"a.ans"}, "a.ans was not found."},
      // A translation may put the values in another order, or one twice.
      {"%2 in %1", {"first", "second"}, "second in first"},
      {"%1, again %1", {"x"}, "x, again x"},
      // A value that holds a marker is not read again.
      {"%1 and %2", {"100%2", "b"}, "100%2 and b"},
      // Markers without a value, and a percent sign that is no marker, stay as written.
      {"%1 of %3", {"one", "two"}, "one of %3"},
      {"50% over the image, 100%", {}, "50% over the image, 100%"},
      {"%0 and %", {"v"}, "%0 and %"},
  };
  for (const FillCase& c : cases) EXPECT_EQ(FillIn(c.text, c.values), c.expected) << c.text;
}

std::string Shouted(const char* context, const char* source) { return std::string(context) + ":" + source + "!"; }

TEST(TranslateText, GoesThroughTheHookWhileOneIsInstalled) {
  EXPECT_EQ(TranslateText("CXBinFormat", "The file"), "The file");
  SetTranslateHook(&Shouted);
  EXPECT_EQ(TranslateText("CXBinFormat", "The file"), "CXBinFormat:The file!");
  // The file errors are put together from the translated pattern, then filled.
  EXPECT_EQ(FileErrorMessage(CFileException::fileNotFound, "a.ans"), "CFileException:a.ans was not found.!");
  SetTranslateHook(nullptr);
  EXPECT_EQ(FileErrorMessage(CFileException::fileNotFound, "a.ans"), "a.ans was not found.");
  EXPECT_EQ(FileErrorMessage(CFileException::fileNotFound, ""), "an unnamed file was not found.");
}

}  // namespace
