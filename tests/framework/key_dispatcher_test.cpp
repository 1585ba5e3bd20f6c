// The key dispatcher: the window's table, then the main table, then a character.

#include <gtest/gtest.h>

#include "framework/key_dispatcher.h"

namespace {

using K = QKeyCombination;

// Sends single key presses through CKeyDispatcher::Route and checks which of three results comes
// back: a command id, a character code or nothing. The two small tables stand for a window's own
// accelerators and the main ones; a key that neither takes goes on to the character rules, where
// its text and modifiers decide. Most of the checks are rows of one parameterised test. The last
// test works on the text encoder, which is static and so shared by the tests of the process, and
// must put the default back.
const AcceleratorTableDef kWindow = {
    {K(Qt::NoModifier, Qt::Key_F6), 1},
    {K(Qt::ControlModifier, Qt::Key_Right), 2},
    {K(Qt::NoModifier, Qt::Key_Up), 3},
    {K(Qt::NoModifier, Qt::Key_Tab), 4},
};
// F6 is in both tables under different ids, so a result of 1 and not 10 shows that the window's
// table was asked first. Ctrl+N is only here, so it proves the step to the second table.
const AcceleratorTableDef kMain = {
    {K(Qt::NoModifier, Qt::Key_F6), 10},
    {K(Qt::ControlModifier, Qt::Key_N), 11},
    {K(Qt::AltModifier, Qt::Key_Backspace), 12},
};

// The text is given apart from the key because both count: the same Ctrl+3 gives 27 with the text
// "\x1b" and nothing with the text "3".
struct Case {
  const char* name;
  QKeyCombination key;
  QString text;
  KeyRoute expected;
};

class RouteTest : public ::testing::TestWithParam<Case> {};

// GoogleTest has no printer for Case and would show its bytes, so the name is streamed to tell
// which row failed.
TEST_P(RouteTest, ReachesItsCommandOrCharacter) {
  const Case& c = GetParam();
  EXPECT_EQ(CKeyDispatcher::Route(c.key, c.text, &kWindow, &kMain), c.expected) << c.name;
}

constexpr KeyRoute Cmd(unsigned id) { return {KeyRoute::command, id}; }
constexpr KeyRoute Chr(unsigned ch) { return {KeyRoute::character, ch}; }
// A default route means that nothing is sent. It must differ from Chr(0), which is a real
// character with code 0 and is what Ctrl+2 gives.
constexpr KeyRoute None() { return {}; }

// The control codes are the ASCII code less 64: 'A' is 65 and gives 1, '[' is 91 and gives 27, '^'
// is 94 and gives 30, '@' is 64 and gives 0. A table entry wins over control text, as Ctrl+N shows
// with its "\x0e". The keypad flag is ignored when a table is searched, while Shift is not, so
// Shift+Up misses the entry for Up. Alt stops a character even when the event has text.
INSTANTIATE_TEST_SUITE_P(
    Keys, RouteTest,
    ::testing::Values(
        Case{"window table first", K(Qt::NoModifier, Qt::Key_F6), {}, Cmd(1)},
        Case{"then the main table", K(Qt::ControlModifier, Qt::Key_N), "\x0e", Cmd(11)},
        Case{"modifiers match exactly", K(Qt::ShiftModifier, Qt::Key_Up), {}, None()},
        Case{"keypad arrows are arrows", K(Qt::KeypadModifier, Qt::Key_Up), {}, Cmd(3)},
        Case{"Shift+Tab (Backtab) types a tab", K(Qt::ShiftModifier, Qt::Key_Backtab), {}, Chr(9)},
        Case{"printable text", K(Qt::NoModifier, Qt::Key_A), "a", Chr('a')},
        Case{"shifted text", K(Qt::ShiftModifier, Qt::Key_A), "A", Chr('A')},
        Case{"Escape", K(Qt::NoModifier, Qt::Key_Escape), "\x1b", Chr(27)},
        Case{"Shift+Enter", K(Qt::ShiftModifier, Qt::Key_Return), "\r", Chr(13)},
        Case{"Shift+Backspace", K(Qt::ShiftModifier, Qt::Key_Backspace), "\b", Chr(8)},
        Case{"Ctrl+A", K(Qt::ControlModifier, Qt::Key_A), {}, Chr(1)},
        Case{"Ctrl+Z", K(Qt::ControlModifier, Qt::Key_Z), {}, Chr(26)},
        Case{"Ctrl+Shift+L", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L), {}, Chr(12)},
        // Ctrl with the punctuation of the '@'..'_' row, by the names Qt gives the keys
        // on a US layout (^ and _ are shifted there, @ too) and without Shift elsewhere.
        Case{"Ctrl+[", K(Qt::ControlModifier, Qt::Key_BracketLeft), {}, Chr(27)},
        Case{"Ctrl+\\", K(Qt::ControlModifier, Qt::Key_Backslash), {}, Chr(28)},
        Case{"Ctrl+]", K(Qt::ControlModifier, Qt::Key_BracketRight), {}, Chr(29)},
        Case{"Ctrl+Shift+6 as ^", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_AsciiCircum), {}, Chr(30)},
        Case{"Ctrl+^ unshifted", K(Qt::ControlModifier, Qt::Key_AsciiCircum), {}, Chr(30)},
        Case{"Ctrl+6", K(Qt::ControlModifier, Qt::Key_6), {}, Chr(30)},
        Case{"Ctrl+Shift+6 as 6", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_6), {}, Chr(30)},
        Case{"Ctrl+Shift+minus as _", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Underscore), {}, Chr(31)},
        Case{"Ctrl+_ unshifted", K(Qt::ControlModifier, Qt::Key_Underscore), {}, Chr(31)},
        Case{"Ctrl+Shift+minus as minus", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Minus), {}, Chr(31)},
        Case{"Ctrl+minus types nothing", K(Qt::ControlModifier, Qt::Key_Minus), {}, None()},
        Case{"Ctrl+Shift+2 as @", K(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_At), {}, Chr(0)},
        Case{"Ctrl+2", K(Qt::ControlModifier, Qt::Key_2), {}, Chr(0)},
        Case{"a layout's own control text", K(Qt::ControlModifier, Qt::Key_3), "\x1b", Chr(27)},
        Case{"Ctrl+digit without control text", K(Qt::ControlModifier, Qt::Key_3), "3", None()},
        Case{"Ctrl+Alt+[ types nothing", K(Qt::ControlModifier | Qt::AltModifier, Qt::Key_BracketLeft), "\x1b", None()},
        Case{"Alt+letter types nothing", K(Qt::AltModifier, Qt::Key_X), "x", None()},
        Case{"a bare modifier types nothing", K(Qt::NoModifier, Qt::Key_Shift), {}, None()},
        Case{"text beyond the encoder is dropped", K(Qt::NoModifier, Qt::Key_unknown),
             QString::fromUtf8("\xe2\x82\xac"), None()}));

TEST(KeyDispatcher, TabIsACharacterUnlessATableTakesIt) {
  EXPECT_EQ(CKeyDispatcher::Route(K(Qt::NoModifier, Qt::Key_Tab), "\t", &kWindow, &kMain), Cmd(4));
  // A null table is passed over. The main table has no Tab either, so the key's text decides and
  // gives 9.
  EXPECT_EQ(CKeyDispatcher::Route(K(Qt::NoModifier, Qt::Key_Tab), "\t", nullptr, &kMain), Chr(9));
}

TEST(KeyDispatcher, TheInstalledEncoderTurnsTextIntoCodes) {
  // The encoder answers -1 for a character it has no code for, and that means no character at all.
  CKeyDispatcher::SetTextEncoder([](char32_t c) { return c == U'\u00e9' ? 130 : -1; });
  EXPECT_EQ(CKeyDispatcher::CharacterFor(K(Qt::NoModifier, Qt::Key_unknown), QString::fromUtf8("\xc3\xa9")), 130);
  // An installed encoder replaces the default and does not add to it: even a plain 'a' is lost
  // when the encoder does not know it.
  EXPECT_EQ(CKeyDispatcher::CharacterFor(K(Qt::NoModifier, Qt::Key_A), "a"), -1);
  // Without this reset the encoder would stay for tests run later in the process, and rows such as
  // "printable text" would fail.
  CKeyDispatcher::SetTextEncoder(nullptr);
  EXPECT_EQ(CKeyDispatcher::CharacterFor(K(Qt::NoModifier, Qt::Key_A), "a"), 'a');
}

}  // namespace
