#pragma once
// Blocks of cells on the system clipboard, in three forms: the cells themselves under a
// private type (attributes kept), plain text (code page 437 mapped to Unicode, one line
// per row) and ANSI text. Pasting prefers the cells; failing those it takes plain text,
// mapped back to code page 437 in the colours given.

#include <QString>

#include "view/cell_block.h"

class QClipboard;
class QMimeData;

namespace CellClipboard {

extern const char* const kCellsType;  // the private type of the cells
extern const char* const kAnsiType;   // the ANSI text

QMimeData* ToMimeData(const CCellBlock& block);
// Empty when the data holds neither form or the cells are malformed.
CCellBlock FromMimeData(const QMimeData* data, int attribute);
QString PlainTextOf(const CCellBlock& block);

void Put(QClipboard* clipboard, const CCellBlock& block);
CCellBlock Get(const QClipboard* clipboard, int attribute);
bool CanPaste(const QClipboard* clipboard);

}  // namespace CellClipboard
