#pragma once
// The user's language for the layers that know no Qt. Their texts are written in English
// where they are made, marked so that the translation tools (lupdate, told of these two
// names by scripts/update-translations) find them, and put in the user's language through
// one hook that the editor installs at start; it asks Qt's translators. With no hook, as
// in the windowless modes and the tests, every text stays as written.

#include <initializer_list>
#include <string>

// Marks a text that is stored rather than shown where it is written (a table's entry):
// TranslateText with the same context puts it in the user's language where it is shown.
#define QUORVEL_TRANSLATE_NOOP(context, text) text

// source in the user's language, under context (the class whose text it is).
using TranslateHook = std::string (*)(const char* context, const char* source);

// nullptr: none, every text as written.
void SetTranslateHook(TranslateHook hook);

// source, a literal written here (or a marked one from a table), in the user's language.
std::string TranslateText(const char* context, const char* source);

// text with %1 to %9 replaced by the values in order, in one pass: a value that itself
// holds "%2" (a path, say) stays as it is. A translation puts them in its own order.
std::string FillIn(const std::string& text, std::initializer_list<std::string> values);
