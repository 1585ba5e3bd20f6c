#pragma once
// The ANSI-text form of a block of cells: each row's characters as UTF-8 (code page 437
// mapped to Unicode), with an SGR escape sequence wherever the colours change and a
// reset at the end of every row, rows ending in a line feed.

#include <string>

struct CCellBlock;

std::string AnsiTextOf(const CCellBlock& block);
