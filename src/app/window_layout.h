#pragma once
// The main window's size, place and panels as the user left them, kept for the next
// start under keys of their own, apart from the recent files and the other settings.
// The main toolbar stays docked at the top whatever was saved.

class QMainWindow;
class QSettings;
class QToolBar;

class CWindowLayout {
 public:
  static constexpr const char* kGeometryKey = "Window/Geometry";
  static constexpr const char* kLayoutKey = "Window/Layout";

  static void Save(const QMainWindow& window, QSettings& settings);
  // Nothing is changed when nothing was saved, or what was saved does not fit.
  static void Restore(QMainWindow& window, QToolBar& mainToolBar, const QSettings& settings);
};
