#pragma once
// Where the running editor of one user on one display listens: a socket named after the
// user and the display, in a folder of the runtime folder that only the user may enter
// (so no other user can reach the socket, whatever its own mode).

#include <string>
#include <vector>

class CInstanceAddress {
 public:
  CInstanceAddress(std::string runtimeDir, unsigned uid, const std::string& display);
  // This process's: Qt's runtime folder, the real user, and the display Qt shows on (a
  // QGuiApplication exists). args as main got them, for Qt's -display.
  static CInstanceAddress ForThisProcess(const std::vector<std::string>& args);

  // What names a display: the platform and, on X11, the server (its screen left out, as
  // every screen of one server shows one editor's windows) or, on Wayland, the compositor.
  static std::string DisplayName(const std::string& platform, const std::vector<std::string>& args,
                                 const std::string& x11Display, const std::string& waylandDisplay);

  // Makes the folder when missing. False when there is no runtime folder, or what is
  // there is not a folder of the user's own (a folder of theirs that others may enter is
  // closed to them first).
  bool MakeFolder() const;

  const std::string& Folder() const { return m_folder; }  // "" without a runtime folder
  const std::string& SocketPath() const { return m_socketPath; }
  const std::string& LockPath() const { return m_lockPath; }

 private:
  unsigned m_uid;
  std::string m_folder, m_socketPath, m_lockPath;
};
