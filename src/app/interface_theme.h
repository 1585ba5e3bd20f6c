#pragma once
// The look of the whole program: the system's own (as ever, a dark system theme
// included), or a dark one the user chooses, Qt's Fusion style with a dark palette, so
// that the window colour and with it the surround of every picture is a dark neutral
// grey. The choice is kept in the settings under a key of its own.

#include <QPalette>
#include <QString>

class QSettings;

class CInterfaceTheme {
 public:
  static constexpr const char* kSettingKey = "Interface/DarkInterface";

  // Applies what settings hold (the system's look when they hold nothing). The first
  // call of this or SetDark remembers the system's look, to go back to it.
  void Load(const QSettings& settings);
  // Applies dark or the system's look, and keeps the choice in settings (when given).
  void SetDark(bool dark, QSettings* settings);
  bool IsDark() const { return m_bDark; }
  // The program ends: the system's look is put back, the choice kept as it is.
  void Leave();

  static QPalette DarkPalette();

 private:
  void Apply();
  void RememberSystemLook();

  bool m_bDark = false;
  bool m_bRemembered = false;
  QString m_strSystemStyle;
  QPalette m_systemPalette;
};
