/*
 * Switches the whole application between the style and palette it started with and a dark Fusion
 * look. Load and SetDark both record the starting look before anything is applied, and Apply then
 * reads m_bDark to install one of the two. The look belongs to QApplication, so one has to exist
 * before either is called.
 */
#include "app/interface_theme.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

// Only the first call records. A later one could run while the dark look is installed and would
// take that for the system's. The style is kept by name because QApplication deletes the old style
// object when a new one is set.
void CInterfaceTheme::RememberSystemLook() {
  if (m_bRemembered) return;
  m_bRemembered = true;
  m_strSystemStyle = QApplication::style() != nullptr ? QApplication::style()->name() : QString();
  m_systemPalette = QApplication::palette();
}

void CInterfaceTheme::Load(const QSettings& settings) {
  RememberSystemLook();
  m_bDark = settings.value(kSettingKey, false).toBool();
  // The system's look is left alone unless the dark one was chosen.
  if (m_bDark) Apply();
}

void CInterfaceTheme::SetDark(bool dark, QSettings* settings) {
  RememberSystemLook();
  if (settings != nullptr) settings->setValue(kSettingKey, dark);
  // The setting is written before this test, so choosing the look already shown still stores the
  // choice.
  if (dark == m_bDark) return;
  m_bDark = dark;
  Apply();
}

void CInterfaceTheme::Leave() {
  if (!m_bDark) return;
  m_bDark = false;
  Apply();
}

void CInterfaceTheme::Apply() {
  if (m_bDark) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    return;
  }
  if (!m_strSystemStyle.isEmpty()) QApplication::setStyle(QStyleFactory::create(m_strSystemStyle));
  QApplication::setPalette(m_systemPalette);
}

QPalette CInterfaceTheme::DarkPalette() {
  // Neutral greys, so that no colour of a picture is tinted by its surround.
  const QColor window(53, 53, 53), base(42, 42, 42), text(220, 220, 220), disabled(127, 127, 127);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(110, 160, 230));
  p.setColor(QPalette::Highlight, QColor(70, 110, 170));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Light, QColor(80, 80, 80));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(40, 40, 40));
  p.setColor(QPalette::Dark, QColor(30, 30, 30));
  p.setColor(QPalette::Shadow, QColor(20, 20, 20));
  // setColor without a group sets a role for every group, so the disabled greys must come after
  // the lines above, which would otherwise overwrite them.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}
