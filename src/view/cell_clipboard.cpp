/*
 * Turns a block of cells into clipboard data and back. Copying writes every form into one
 * QMimeData; pasting tries the private cells, checking their header and length, and falls back to
 * text. The readers report failure as an empty block, which callers must test for. CanPaste keeps
 * its answer in static state that the clipboard's signals reset, and it looks only at which forms
 * are offered, so a paste it allows can still come back empty.
 */
#include "view/cell_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>
#include <algorithm>

#include "model/code_page_437.h"
#include "view/ansi_clip_text.h"

namespace CellClipboard {

const char* const kCellsType = "application/x-quorvel-cells";
const char* const kAnsiType = "text/x-ansi";

namespace {

// Far beyond any picture, small enough that width times height stays in range.
constexpr int kMaxSide = 1 << 15;

// Lowest byte first whatever the machine's own order: 80 in four bytes is 50 00 00 00 in hex.
void PutLe(QByteArray& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetLe(const QByteArray& in, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  // The cast to an unsigned byte stops sign extension, where char is signed, from filling the
  // upper bits for values of 0x80 and above. The caller must have checked that the bytes are
  // there.
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(in[at + i])} << (8 * i);
  return v;
}

// Reads width and height in four bytes each, then two bytes per cell, row after row: 80 by 25
// cells take 8 + 4000 bytes.
CCellBlock FromCells(const QByteArray& bytes) {
  CCellBlock block;
  if (bytes.size() < 8) return block;
  const std::uint32_t w = GetLe(bytes, 0, 4), h = GetLe(bytes, 4, 4);
  // The sides are bounded before they are multiplied, and the length must then match exactly, so
  // the loop below cannot read past the data.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return block;
  if (bytes.size() != 8 + qsizetype{2} * w * h) return block;
  block.width = static_cast<int>(w);
  block.height = static_cast<int>(h);
  block.cells.resize(std::size_t{w} * h);
  for (std::size_t i = 0; i < block.cells.size(); ++i)
    block.cells[i] = static_cast<cell>(GetLe(bytes, 8 + 2 * static_cast<qsizetype>(i), 2));
  return block;
}

// Works in two passes, because the width is known only once the longest line is. "AB", "C" and a
// final line end give a block of 2 by 2 with present flags 1, 1, 1, 0. Blank lines in between stay
// as rows with nothing present.
CCellBlock FromText(const QString& text, int attribute) {
  CCellBlock block;
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the last line's end
  std::vector<std::vector<int>> codes;
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    std::vector<int> row;
    // Whole code points, so a character stored as a surrogate pair takes one cell, not two.
    for (char32_t c : line.toUcs4()) {
      const int code = UnicodeToCp437(c);
      row.push_back(code < 0 ? '?' : code);
    }
    block.width = std::max(block.width, static_cast<int>(row.size()));
    codes.push_back(std::move(row));
  }
  block.width = std::min(block.width, kMaxSide);
  block.height = std::min(static_cast<int>(codes.size()), kMaxSide);
  // Text that is empty or only line ends has no width and gives an empty block.
  if (block.IsEmpty()) return CCellBlock{};
  block.cells.assign(static_cast<std::size_t>(block.width) * block.height, kBlankCell);
  block.present.assign(block.cells.size(), 0);
  for (int y = 0; y < block.height; ++y) {
    const int n = std::min(block.width, static_cast<int>(codes[y].size()));
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * block.width + x;
      block.cells[i] = MakeCell(attribute, codes[y][x]);
      block.present[i] = 1;
    }
  }
  return block;
}

}  // namespace

QString PlainTextOf(const CCellBlock& block) {
  QString text;
  for (int y = 0; y < block.height; ++y) {
    for (int x = 0; x < block.width; ++x) {
      const int code = CellCharacter(block.cells[static_cast<std::size_t>(y) * block.width + x]);
      // Code 0 goes out as a space, since a NUL in the text could end it early for the program
      // that receives it.
      const char32_t c = code == 0 ? U' ' : Cp437ToUnicode(code);
      text += QString::fromUcs4(&c, 1);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// The caller owns the result; Put passes it on to setMimeData, which takes ownership.
QMimeData* ToMimeData(const CCellBlock& block) {
  auto* data = new QMimeData;
  QByteArray cells;
  PutLe(cells, static_cast<std::uint32_t>(block.width), 4);
  PutLe(cells, static_cast<std::uint32_t>(block.height), 4);
  for (cell c : block.cells) PutLe(cells, c, 2);
  data->setData(kCellsType, cells);
  data->setText(PlainTextOf(block));
  const std::string ansi = AnsiTextOf(block);
  data->setData(kAnsiType, QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size())));
  return data;
}

CCellBlock FromMimeData(const QMimeData* data, int attribute) {
  if (data == nullptr) return {};
  if (data->hasFormat(kCellsType)) {
    CCellBlock block = FromCells(data->data(kCellsType));
    // Malformed cells are not the end: the text form is tried next.
    if (!block.IsEmpty()) return block;
  }
  if (data->hasText()) return FromText(data->text(), attribute);
  return {};
}

void Put(QClipboard* clipboard, const CCellBlock& block) {
  if (clipboard != nullptr && !block.IsEmpty()) clipboard->setMimeData(ToMimeData(block));
}

CCellBlock Get(const QClipboard* clipboard, int attribute) {
  return clipboard ? FromMimeData(clipboard->mimeData(), attribute) : CCellBlock{};
}

bool CanPaste(const QClipboard* clipboard) {
  if (clipboard == nullptr) return false;
  // Asked at every idle update; on a desktop, asking the clipboard what it holds may be a
  // round trip to another program, so the answer is kept until the clipboard changes.
  struct Answer {
    const QClipboard* clipboard = nullptr;
    bool known = false;
    bool canPaste = false;
  };
  static Answer answer;
  // True on the first call for a clipboard, so its signals are connected once and not at each
  // update. When the clipboard is destroyed the answer is cleared, so a later one at the same
  // address is connected afresh.
  if (answer.clipboard != clipboard) {
    answer = Answer{clipboard};
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { answer.known = false; });
    QObject::connect(clipboard, &QObject::destroyed, [] { answer = Answer{}; });
  }
  if (!answer.known) {
    const QMimeData* data = clipboard->mimeData();
    answer.canPaste =
        data != nullptr && (data->hasFormat(kCellsType) || (data->hasText() && !data->text().isEmpty()));
    // A clipboard without data is remembered too, as a no that holds until it changes.
    answer.known = true;
  }
  return answer.canPaste;
}

}  // namespace CellClipboard
