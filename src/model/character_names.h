#pragma once
// The names of the 256 code-page-437 characters, as Unicode names the characters they
// show (lower case: "light shade" for 176), and the search by name or code that the
// Characters panel offers.

#include <string>
#include <vector>

class CCharacterNames {
 public:
  // The name of code 0..255 ("null" for 0, which shows nothing); "" outside that range.
  static const char* Name(int code);
  // "176 (0xB0) light shade".
  static std::string Describe(int code);
  // The codes a query finds, best first, each once: the character itself ("░" or "A"),
  // the code in decimal ("176") or hexadecimal ("B0", "0xB0"), the Unicode form
  // ("U+2591"), then, in code order, each character whose name has for every word of the
  // query a word that it begins ("light shade", "shade", "box dou"). Case does not
  // matter; an empty query finds nothing, one of spaces alone the space.
  static std::vector<int> Find(const std::string& query);
};
