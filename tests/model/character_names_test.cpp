// The names of the code-page-437 characters and the search by name or code.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/character_names.h"

namespace {

TEST(CharacterNamesTest, EveryCodeHasItsOwnUnicodeName) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "null"},           {1, "white smiling face"}, {32, "space"},
      {65, "latin capital letter a"}, {127, "house"},   {176, "light shade"},
      {196, "box drawings light horizontal"}, {205, "box drawings double horizontal"},
      {219, "full block"},   {224, "greek small letter alpha"}, {255, "no-break space"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(CCharacterNames::Name(code), name) << code;
  std::set<std::string> names;
  for (int code = 0; code < 256; ++code) {
    EXPECT_STRNE(CCharacterNames::Name(code), "") << code;
    names.insert(CCharacterNames::Name(code));
  }
  EXPECT_EQ(names.size(), 256u) << "no two characters share a name";
  EXPECT_STREQ(CCharacterNames::Name(256), "");
  EXPECT_STREQ(CCharacterNames::Name(-1), "");
  EXPECT_EQ(CCharacterNames::Describe(176), "176 (0xB0) light shade");
  EXPECT_EQ(CCharacterNames::Describe(7), "7 (0x07) bullet");
}

TEST(CharacterNamesTest, ASearchFindsByNameCodeAndCharacterBestFirst) {
  const struct {
    const char* query;
    std::vector<int> found;  // exactly, in order
  } cases[] = {
      {"light shade", {176}},
      {"  Light SHADE ", {176}},
      {"shade", {176, 177, 178}},
      {"176", {176}},
      {"B0", {176}},
      {"0xb0", {176}},
      {"U+2591", {176}},
      {"\u2591", {176}},  // the character itself
      {"20", {20, 32}},   // decimal first, then hexadecimal
      {"256", {}},
      {"no such thing", {}},
      {"", {}},
      {" ", {32}},
      {"smiling", {1, 2}},
      {"pointing tri", {30, 31}},  // words of the name, parted by hyphens too
  };
  for (const auto& c : cases) EXPECT_EQ(CCharacterNames::Find(c.query), c.found) << '"' << c.query << '"';

  // A letter is itself first, then the code it spells in hexadecimal, then the names.
  const std::vector<int> a = CCharacterNames::Find("A");
  ASSERT_GE(a.size(), 3u);
  EXPECT_EQ(a[0], 'A');
  EXPECT_EQ(a[1], 10);
  // Box drawings: every double line, none of the single ones alone.
  const std::vector<int> doubles = CCharacterNames::Find("box double");
  EXPECT_NE(std::find(doubles.begin(), doubles.end(), 0xCD), doubles.end());
  EXPECT_NE(std::find(doubles.begin(), doubles.end(), 0xB5), doubles.end());  // single and double
  EXPECT_EQ(std::find(doubles.begin(), doubles.end(), 0xC4), doubles.end());
}

}  // namespace
