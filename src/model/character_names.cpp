/*
 * Names the 256 codes of code page 437 in English and finds codes from what a user types. One
 * constant table, indexed by code, feeds the naming calls and the search, so an entry's position
 * in it is its meaning. A search reads the same query in several ways in turn: as the character
 * itself, as a decimal number, as a hexadecimal number, as a Unicode code point and as the
 * beginnings of words in a name. The hits of all readings go into one list without duplicates, the
 * most literal first. No state is kept between calls.
 */
#include "model/character_names.h"

#include <cctype>
#include <cstdio>

#include "model/code_page_437.h"

namespace {

// The Unicode name of what each code shows (code 0 shows nothing and is named as the
// control code).
constexpr const char* kNames[256] = {
    "null", "white smiling face", "black smiling face", "black heart suit", "black diamond suit",        // 00
    "black club suit", "black spade suit", "bullet", "inverse bullet", "white circle",                   // 05
    "inverse white circle", "male sign", "female sign", "eighth note", "beamed eighth notes",            // 0A
    "white sun with rays",                                                                               // 0F
    "black right-pointing pointer", "black left-pointing pointer", "up down arrow",                      // 10
    "double exclamation mark", "pilcrow sign", "section sign", "black rectangle",                        // 13
    "up down arrow with base", "upwards arrow", "downwards arrow", "rightwards arrow",                   // 17
    "leftwards arrow", "right angle", "left right arrow", "black up-pointing triangle",                  // 1B
    "black down-pointing triangle",                                                                      // 1F
    "space", "exclamation mark", "quotation mark", "number sign", "dollar sign", "percent sign",         // 20
    "ampersand", "apostrophe", "left parenthesis", "right parenthesis", "asterisk", "plus sign",         // 26
    "comma", "hyphen-minus", "full stop", "solidus",                                                     // 2C
    "digit zero", "digit one", "digit two", "digit three", "digit four", "digit five", "digit six",      // 30
    "digit seven", "digit eight", "digit nine", "colon", "semicolon", "less-than sign", "equals sign",   // 37
    "greater-than sign", "question mark",                                                                // 3E
    "commercial at", "latin capital letter a", "latin capital letter b", "latin capital letter c",       // 40
    "latin capital letter d", "latin capital letter e", "latin capital letter f",                        // 44
    "latin capital letter g", "latin capital letter h", "latin capital letter i",                        // 47
    "latin capital letter j", "latin capital letter k", "latin capital letter l",                        // 4A
    "latin capital letter m", "latin capital letter n", "latin capital letter o",                        // 4D
    "latin capital letter p", "latin capital letter q", "latin capital letter r",                        // 50
    "latin capital letter s", "latin capital letter t", "latin capital letter u",                        // 53
    "latin capital letter v", "latin capital letter w", "latin capital letter x",                        // 56
    "latin capital letter y", "latin capital letter z", "left square bracket", "reverse solidus",        // 59
    "right square bracket", "circumflex accent", "low line",                                             // 5D
    "grave accent", "latin small letter a", "latin small letter b", "latin small letter c",              // 60
    "latin small letter d", "latin small letter e", "latin small letter f", "latin small letter g",      // 64
    "latin small letter h", "latin small letter i", "latin small letter j", "latin small letter k",      // 68
    "latin small letter l", "latin small letter m", "latin small letter n", "latin small letter o",      // 6C
    "latin small letter p", "latin small letter q", "latin small letter r", "latin small letter s",      // 70
    "latin small letter t", "latin small letter u", "latin small letter v", "latin small letter w",      // 74
    "latin small letter x", "latin small letter y", "latin small letter z", "left curly bracket",        // 78
    "vertical line", "right curly bracket", "tilde", "house",                                            // 7C
    "latin capital letter c with cedilla", "latin small letter u with diaeresis",                        // 80
    "latin small letter e with acute", "latin small letter a with circumflex",                           // 82
    "latin small letter a with diaeresis", "latin small letter a with grave",                            // 84
    "latin small letter a with ring above", "latin small letter c with cedilla",                         // 86
    "latin small letter e with circumflex", "latin small letter e with diaeresis",                       // 88
    "latin small letter e with grave", "latin small letter i with diaeresis",                            // 8A
    "latin small letter i with circumflex", "latin small letter i with grave",                           // 8C
    "latin capital letter a with diaeresis", "latin capital letter a with ring above",                   // 8E
    "latin capital letter e with acute", "latin small letter ae", "latin capital letter ae",             // 90
    "latin small letter o with circumflex", "latin small letter o with diaeresis",                       // 93
    "latin small letter o with grave", "latin small letter u with circumflex",                           // 95
    "latin small letter u with grave", "latin small letter y with diaeresis",                            // 97
    "latin capital letter o with diaeresis", "latin capital letter u with diaeresis", "cent sign",       // 99
    "pound sign", "yen sign", "peseta sign", "latin small letter f with hook",                           // 9C
    "latin small letter a with acute", "latin small letter i with acute",                                // A0
    "latin small letter o with acute", "latin small letter u with acute",                                // A2
    "latin small letter n with tilde", "latin capital letter n with tilde",                              // A4
    "feminine ordinal indicator", "masculine ordinal indicator", "inverted question mark",               // A6
    "reversed not sign", "not sign", "vulgar fraction one half", "vulgar fraction one quarter",          // A9
    "inverted exclamation mark", "left-pointing double angle quotation mark",                            // AD
    "right-pointing double angle quotation mark",                                                        // AF
    "light shade", "medium shade", "dark shade", "box drawings light vertical",                          // B0
    "box drawings light vertical and left", "box drawings vertical single and left double",              // B4
    "box drawings vertical double and left single", "box drawings down double and left single",          // B6
    "box drawings down single and left double", "box drawings double vertical and left",                 // B8
    "box drawings double vertical", "box drawings double down and left",                                 // BA
    "box drawings double up and left", "box drawings up double and left single",                         // BC
    "box drawings up single and left double", "box drawings light down and left",                        // BE
    "box drawings light up and right", "box drawings light up and horizontal",                           // C0
    "box drawings light down and horizontal", "box drawings light vertical and right",                   // C2
    "box drawings light horizontal", "box drawings light vertical and horizontal",                       // C4
    "box drawings vertical single and right double", "box drawings vertical double and right single",    // C6
    "box drawings double up and right", "box drawings double down and right",                            // C8
    "box drawings double up and horizontal", "box drawings double down and horizontal",                  // CA
    "box drawings double vertical and right", "box drawings double horizontal",                          // CC
    "box drawings double vertical and horizontal", "box drawings up single and horizontal double",       // CE
    "box drawings up double and horizontal single", "box drawings down single and horizontal double",    // D0
    "box drawings down double and horizontal single", "box drawings up double and right single",         // D2
    "box drawings up single and right double", "box drawings down single and right double",              // D4
    "box drawings down double and right single", "box drawings vertical double and horizontal single",   // D6
    "box drawings vertical single and horizontal double", "box drawings light up and left",              // D8
    "box drawings light down and right", "full block", "lower half block", "left half block",            // DA
    "right half block", "upper half block",                                                              // DE
    "greek small letter alpha", "latin small letter sharp s", "greek capital letter gamma",              // E0
    "greek small letter pi", "greek capital letter sigma", "greek small letter sigma", "micro sign",     // E3
    "greek small letter tau", "greek capital letter phi", "greek capital letter theta",                  // E7
    "greek capital letter omega", "greek small letter delta", "infinity", "greek small letter phi",      // EA
    "greek small letter epsilon", "intersection",                                                        // EE
    "identical to", "plus-minus sign", "greater-than or equal to", "less-than or equal to",              // F0
    "top half integral", "bottom half integral", "division sign", "almost equal to", "degree sign",      // F4
    "bullet operator", "middle dot", "square root", "superscript latin small letter n",                  // F9
    "superscript two", "black square", "no-break space",                                                 // FD
};

// Only queries need this: the names in the table are already lower case, so lowering the query
// alone makes the word search ignore case.
std::string Lower(const std::string& text) {
  std::string out = text;
  // The query is UTF-8, whose bytes above 0x7F are negative where char is signed, and std::tolower
  // is undefined for negative values other than EOF; hence the cast to unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Words as the names have them: parted by spaces and hyphens.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, so it is stored by the same branch as the others and needs
  // no extra step after the loop. "black right-pointing pointer" gives black, right, pointing,
  // pointer.
  for (char c : text + ' ') {
    if (c != ' ' && c != '-') {
      word += c;
    } else if (!word.empty()) {
      // Reached only with a word in hand, so runs of separators, or one at the start, yield no
      // empty words. An empty word would count as the beginning of every name word in
      // NameHasWords.
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The value of text in base (10 or 16) when it is a whole number of at most digits
// digits, else -1.
int Number(const std::string& text, int base, std::size_t digits) {
  // The length limit also rules out overflow: the widest uses here are 3 decimal digits (999) and
  // 4 hexadecimal ones (0xFFFF), both well inside an int. Leading zeros count as digits, so "0065"
  // is refused where 3 are allowed.
  if (text.empty() || text.size() > digits) return -1;
  int value = 0;
  for (char c : text) {
    // Letters count as digits only in base 16 and only in lower case, so the caller has to pass
    // text that went through Lower.
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                           : -1;
    // One foreign character refuses the whole text rather than ending the number there: "12x" is
    // -1, not 12. A minus sign is refused too, so -1 cannot be mistaken for a value that was
    // typed.
    if (digit < 0) return -1;
    // "b0" in base 16 runs 11, then 11 * 16 + 0 = 176.
    value = value * base + digit;
  }
  return value;
}

// Each wanted word must begin some word of the name, in any order, and one name word may serve
// several wanted ones. "hor dou" therefore finds "box drawings double horizontal", while
// "orizontal" does not, since only beginnings count.
bool NameHasWords(const std::vector<std::string>& nameWords, const std::vector<std::string>& wanted) {
  for (const std::string& w : wanted) {
    bool found = false;
    // compare cuts its range at the end of n, so a name word shorter than w simply compares
    // unequal.
    for (const std::string& n : nameWords) found = found || n.compare(0, w.size(), w) == 0;
    if (!found) return false;
  }
  return true;
}

}  // namespace

const char* CCharacterNames::Name(int code) { return code >= 0 && code < 256 ? kNames[code] : ""; }

// Code 176 gives "176 (0xB0) light shade"; a code outside the table gives an empty string.
std::string CCharacterNames::Describe(int code) {
  if (code < 0 || code > 255) return {};
  // "0xB0" and its terminator take 5 of the 8 bytes; the range check above keeps the number to two
  // hexadecimal digits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  return std::to_string(code) + " (" + hex + ") " + kNames[code];
}

// The order of the steps below is the order of the result, since each one appends. "10" gives 10
// (decimal) before 16 (hexadecimal), and "be" gives 190 (hexadecimal) before 14, whose name starts
// with "beamed".
std::vector<int> CCharacterNames::Find(const std::string& query) {
  // Both are npos when the query is empty or all spaces. The next test handles these two cases, so
  // the substr after it gets real positions.
  std::size_t first = query.find_first_not_of(' '), last = query.find_last_not_of(' ');
  // A space alone is the character it is.
  if (first == std::string::npos) return query.empty() ? std::vector<int>{} : std::vector<int>{' '};
  // text keeps its case because "A" and "a" are different characters in the glyph comparison; the
  // number and word readings use lower.
  const std::string text = query.substr(first, last - first + 1), lower = Lower(text);
  std::vector<int> found;
  // Every reading reports through here, so none has to check its own result: the -1 of a failed
  // Number is dropped, as is a decimal such as 300. A code found twice keeps its first, more
  // literal place. The linear scan stays cheap because the list cannot outgrow 256 entries.
  auto add = [&found](int code) {
    if (code < 0 || code > 255) return;
    for (int f : found)
      if (f == code) return;
    found.push_back(code);
  };
  // Turns each code into its UTF-8 form and compares that with the whole text, so a query of
  // several characters matches nothing here. Code 0 shows nothing and is skipped; it can still be
  // found by number or as "null".
  for (int code = 1; code < 256; ++code)
    if (Cp437ToUtf8(std::string(1, static_cast<char>(code))) == text) add(code);
  // Three digits are enough for 255; add drops 256 to 999.
  add(Number(lower, 10, 3));
  // The 0x prefix is optional, so plain digits are read both ways. "177" is decimal only, having
  // more than two digits, and "0x" alone leaves an empty text, which Number refuses.
  add(Number(lower.compare(0, 2, "0x") == 0 ? lower.substr(2) : lower, 16, 2));
  // Testing lower accepts "U+" as well as "u+". "U+2591" is the light shade character, code 176.
  if (lower.compare(0, 2, "u+") == 0) {
    const int unicode = Number(lower.substr(2), 16, 4);
    // Leaves out both a failed parse (-1) and U+0000.
    if (unicode > 0) add(UnicodeToCp437(static_cast<char32_t>(unicode)));
  }
  // Splits the query by the same rule as the names, so a hyphenated query such as "right-pointing"
  // matches word by word.
  const std::vector<std::string> wanted = Words(lower);
  // Starts at 0, unlike the glyph loop, because code 0 does have a name. Hits in this step come in
  // code order, after those of the literal readings.
  for (int code = 0; code < 256; ++code)
    if (NameHasWords(Words(kNames[code]), wanted)) add(code);
  return found;
}
