#pragma once
// Turns a key press into what it reaches: a command from the window's own key table,
// then from the main table, or else a character code for the view's OnChar. One
// dispatcher of our own instead of a QShortcut per key, because Qt fires neither of two
// shortcuts that share a key.

#include <QKeyCombination>
#include <QString>

#include "framework/resource_table.h"

class QKeyEvent;

struct KeyRoute {
  enum Kind { none, command, character };
  Kind kind = none;
  unsigned value = 0;  // the command id or the character code 0..255
  bool operator==(const KeyRoute&) const = default;
};

class CKeyDispatcher {
 public:
  // Maps a Unicode character to the character code a view receives, or -1 to drop it.
  using TextEncoder = int (*)(char32_t);

  // A key in a view: windowTable (the view's frame's table), then mainTable, then a
  // character. Either table may be null. text is what the key types
  // (QKeyEvent::text()); it matters only for characters. Outside a view only the main
  // table applies: use Lookup.
  static KeyRoute Route(QKeyCombination key, const QString& text,
                        const AcceleratorTableDef* windowTable,
                        const AcceleratorTableDef* mainTable);
  static KeyRoute Route(const QKeyEvent& event, const AcceleratorTableDef* windowTable,
                        const AcceleratorTableDef* mainTable);

  // The command a table gives the key, matching the modifiers exactly; 0 for none.
  static unsigned Lookup(const AcceleratorTableDef* table, QKeyCombination key);

  // The character an unbound key types: control codes for Tab (9), Escape (27), Enter
  // (13; Ctrl+Enter 10), Backspace (8; Ctrl+Backspace 127), Ctrl+letter (1..26), Ctrl+@
  // or Ctrl+2 (0), Ctrl+[ \ ] (27..29), Ctrl+^ or Ctrl+6 (30), Ctrl+_ or Ctrl+Shift+minus
  // (31), and any other Ctrl key whose text is a control code; the encoded text
  // otherwise; -1 when the key types nothing (Alt combinations, bare modifiers,
  // unencodable text).
  static int CharacterFor(QKeyCombination key, const QString& text);

  // The encoder for printable text; the default keeps code points below 128.
  static void SetTextEncoder(TextEncoder encoder);
};
