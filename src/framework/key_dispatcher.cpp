#include "framework/key_dispatcher.h"

#include <QKeyEvent>

namespace {

int KeepAscii(char32_t c) { return c < 128 ? static_cast<int>(c) : -1; }

CKeyDispatcher::TextEncoder g_encoder = &KeepAscii;

// Keypad keys match the same bindings as their main-block twins.
Qt::KeyboardModifiers Significant(Qt::KeyboardModifiers m) {
  return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Ctrl with the keys of the ASCII row '@' to '_' types the control codes 0 and 27 to 31,
// as a terminal does. Qt names a key by what it shows on the layout, so the digit and
// minus keys that carry '@', '^' and '_' (with Shift, on a US layout) count as well.
int ControlPunctuation(int key, Qt::KeyboardModifiers mods) {
  switch (key) {
    case Qt::Key_At:
    case Qt::Key_2:
      return 0;
    case Qt::Key_BracketLeft:
      return 27;
    case Qt::Key_Backslash:
      return 28;
    case Qt::Key_BracketRight:
      return 29;
    case Qt::Key_AsciiCircum:
    case Qt::Key_6:
      return 30;
    case Qt::Key_Underscore:
      return 31;
    case Qt::Key_Minus:
      return (mods & Qt::ShiftModifier) ? 31 : -1;
    default:
      return -1;
  }
}

}  // namespace

void CKeyDispatcher::SetTextEncoder(TextEncoder encoder) {
  g_encoder = encoder ? encoder : &KeepAscii;
}

unsigned CKeyDispatcher::Lookup(const AcceleratorTableDef* table, QKeyCombination key) {
  if (table == nullptr) return 0;
  Qt::Key k = key.key();
  if (k == Qt::Key_Backtab) k = Qt::Key_Tab;  // Shift+Tab arrives as Backtab
  Qt::KeyboardModifiers mods = Significant(key.keyboardModifiers());
  for (const AcceleratorDef& a : *table) {
    if (a.key.key() == k && Significant(a.key.keyboardModifiers()) == mods) return a.id;
  }
  return 0;
}

int CKeyDispatcher::CharacterFor(QKeyCombination key, const QString& text) {
  Qt::KeyboardModifiers mods = Significant(key.keyboardModifiers());
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return -1;
  const int k = key.key();
  switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return (mods & Qt::ControlModifier) ? 10 : 13;
    case Qt::Key_Backspace:
      return (mods & Qt::ControlModifier) ? 127 : 8;
    default:
      break;
  }
  const QList<uint> codes = text.toUcs4();
  const char32_t c = codes.isEmpty() ? 0 : codes.front();
  if (mods & Qt::ControlModifier) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
    if (int code = ControlPunctuation(k, mods); code >= 0) return code;
    // Other layouts put these codes on other keys; the keyboard's own control text
    // tells them.
    if (!codes.isEmpty() && (c < 32 || c == 127)) return static_cast<int>(c);
    return -1;
  }
  if (codes.isEmpty()) return -1;
  if (c < 32 || c == 127) return -1;  // control text of keys handled above, or none
  return g_encoder(c);
}

KeyRoute CKeyDispatcher::Route(QKeyCombination key, const QString& text,
                               const AcceleratorTableDef* windowTable,
                               const AcceleratorTableDef* mainTable) {
  if (unsigned id = Lookup(windowTable, key)) return {KeyRoute::command, id};
  if (unsigned id = Lookup(mainTable, key)) return {KeyRoute::command, id};
  int ch = CharacterFor(key, text);
  if (ch < 0 || ch > 255) return {};
  return {KeyRoute::character, static_cast<unsigned>(ch)};
}

KeyRoute CKeyDispatcher::Route(const QKeyEvent& event, const AcceleratorTableDef* windowTable,
                               const AcceleratorTableDef* mainTable) {
  return Route(event.keyCombination(), event.text(), windowTable, mainTable);
}
