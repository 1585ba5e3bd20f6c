/*
 * Stores the window's geometry and its dock and toolbar state as two separate values, and puts
 * them back with a correction for the main toolbar.
 */
#include "app/window_layout.h"

#include <QMainWindow>
#include <QSettings>
#include <QToolBar>

void CWindowLayout::Save(const QMainWindow& window, QSettings& settings) {
  settings.setValue(kGeometryKey, window.saveGeometry());
  settings.setValue(kLayoutKey, window.saveState());
}

void CWindowLayout::Restore(QMainWindow& window, QToolBar& mainToolBar, const QSettings& settings) {
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  const QByteArray layout = settings.value(kLayoutKey).toByteArray();
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);
  if (layout.isEmpty() || !window.restoreState(layout)) return;
  if (window.toolBarArea(&mainToolBar) != Qt::TopToolBarArea || mainToolBar.isFloating()) {
    // Read before docking and set again after it, so a hidden toolbar stays hidden. isHidden also
    // works before the window is shown, when isVisible would be false regardless.
    const bool shown = !mainToolBar.isHidden();
    window.addToolBar(Qt::TopToolBarArea, &mainToolBar);
    mainToolBar.setVisible(shown);
  }
}
