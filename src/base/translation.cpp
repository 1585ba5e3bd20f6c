/*
 * Translates texts through one atomically held hook and fills in their numbered markers.
 */
#include "base/translation.h"

#include <atomic>

namespace {

std::atomic<TranslateHook> g_hook{nullptr};

}  // namespace

void SetTranslateHook(TranslateHook hook) { g_hook.store(hook); }

std::string TranslateText(const char* context, const char* source) {
  const TranslateHook hook = g_hook.load();
  return hook ? hook(context, source) : std::string(source);
}

std::string FillIn(const std::string& text, std::initializer_list<std::string> values) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool marker = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    // n is the zero-based index of the value; values.size() stands for no marker. With two values,
    // %2 gives 1 and is replaced, while %3 gives 2 and stays as written.
    const std::size_t n = marker ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
    if (n < values.size()) {
      result += values.begin()[n];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}
