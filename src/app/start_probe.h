#pragma once
// Test-only start-up switches: quit as soon as the main window is up
// (--quit-after-start), or type a few coloured characters into the first picture, save a
// picture of the main window to a PNG file and quit (--screenshot FILE).

#include <QObject>
#include <string>

class CStartProbe : public QObject {
  Q_OBJECT

 public:
  // Runs once the event loop has started, i.e. after InitInstance showed the window.
  void Arm(bool quitAfterStart, const std::string& screenshotPath);

 private:
  void TypeDemo();
  void Run();

  bool m_bQuit = false;
  std::string m_strScreenshot;
};
