#pragma once
// Conversions between Unicode characters and code-page-437 character codes, and between
// code-page-437 texts and UTF-8.

#include <string>

// The code-page-437 code of c (0..255), or -1 when c has no code-page-437 form. ASCII
// 0..127 maps to itself; the graphic forms of codes 1..31 and 127 map to those codes too.
int UnicodeToCp437(char32_t c);

// The Unicode character that code 0..255 shows, with the usual graphic forms for 1..31
// and 127 (code 0 stays U+0000). U+FFFD for a code outside 0..255.
char32_t Cp437ToUnicode(int code);

// c in UTF-8 (c below U+10000, as every code-page-437 form is), appended to out.
void AppendUtf8(std::string& out, char32_t c);

// A code-page-437 text in UTF-8, each code as Cp437ToUnicode shows it.
std::string Cp437ToUtf8(const std::string& text);
// Valid UTF-8 (checked before) in code page 437; a character it lacks becomes '?'.
std::string Utf8ToCp437(const std::string& text);
