#pragma once
// Every tool, registered once: its name, image, key and the hint the status bar gives.
// The toolbar, the Tools menu and the key table are made from this list, in its order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDrawTool;

struct CToolDef {
  // The options that change what the tool draws, named in the status bar with it.
  enum Uses { kFilled = 1, kPixels = 2, kColoursOnly = 4, kBoxLines = 8 };
  const char* name;         // as written, in English: CToolList::Name gives the user's language
  const char* const* icon;  // XPM
  char key;                 // with Ctrl+Shift
  const char* hint;
  int uses;
  std::function<std::unique_ptr<CDrawTool>()> make;
};

class CToolList {
 public:
  static const std::vector<CToolDef>& Tools();
  // A tool's name and hint in the user's language.
  static std::string Name(const CToolDef& tool);
  static std::string Hint(const CToolDef& tool);
};
