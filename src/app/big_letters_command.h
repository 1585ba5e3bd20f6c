#pragma once
// Text > Big Letters...: the dialog over the active picture, with the fonts' folder, the
// outline set and the font kept in the settings from one run to the next. OK puts the
// word in at the cursor as one change of the picture: one step of undo, and, while the
// picture is shared, the cells it changed sent as any drawing's are.

#include <string>

class CCanvasView;
class QWidget;

class CBigLettersCommand {
 public:
  static constexpr const char* kFolderKey = "BigLetters/Folder";
  static constexpr const char* kOutlineKey = "BigLetters/OutlineSet";
  static constexpr const char* kFontFileKey = "BigLetters/FontFile";
  static constexpr const char* kFontNameKey = "BigLetters/FontName";

  // A line for the status bar saying what went in; empty when nothing did.
  static std::string Run(CCanvasView& view, QWidget* parent);
};
