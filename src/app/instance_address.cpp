/*
 * Derives the socket and lock paths from the runtime folder, the user's id and a display name, so
 * that starts which agree on all three meet at one socket. ForThisProcess gathers these parts,
 * DisplayName reduces the display to what identifies it, and the constructor joins them as plain
 * strings. The folder itself is made and checked by MakeFolder.
 */
#include "app/instance_address.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>

namespace {

// The display's name as a file name: letters, digits, '.' and '-' stand for themselves,
// every other byte as _XX, so that two names never meet.
std::string Escaped(const std::string& text) {
  std::string out;
  // Unsigned, so that a byte above 127 prints as two digits. '_' is escaped too, as _5f, and
  // "xcb::0" becomes "xcb_3a_3a0".
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

CInstanceAddress::CInstanceAddress(std::string runtimeDir, unsigned uid, const std::string& display) : m_uid(uid) {
  // All paths stay empty then, which MakeFolder answers with false.
  if (runtimeDir.empty()) return;
  m_folder = runtimeDir + "/quorvel";
  const std::string name = "editor-" + std::to_string(uid) + "-" + Escaped(display);
  m_socketPath = m_folder + "/" + name;
  m_lockPath = m_socketPath + ".lock";
}

CInstanceAddress CInstanceAddress::ForThisProcess(const std::vector<std::string>& args) {
  const std::string runtime = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).toStdString();
  return CInstanceAddress(runtime, getuid(),
                          DisplayName(QGuiApplication::platformName().toStdString(), args,
                                      qEnvironmentVariable("DISPLAY").toStdString(),
                                      qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()));
}

std::string CInstanceAddress::DisplayName(const std::string& platform, const std::vector<std::string>& args,
                                          const std::string& x11Display, const std::string& waylandDisplay) {
  if (platform == "xcb") {
    std::string display = x11Display;
    // Qt's own -display (or --display) names the server instead.
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
      if (args[i] == "-display" || args[i] == "--display") display = args[i + 1];
    }
    // Only a dot after the last colon starts a screen number, so a host's own dots stay:
    // "pc.lan:0.1" becomes "pc.lan:0".
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) display.erase(dot);
    return "xcb:" + display;
  }
  if (platform.rfind("wayland", 0) == 0) return "wayland:" + (waylandDisplay.empty() ? std::string("wayland-0") : waylandDisplay);
  return platform;
}

bool CInstanceAddress::MakeFolder() const {
  if (m_folder.empty()) return false;
  // A folder that exists already is no failure here; the checks below decide whether it will do.
  if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat: a link planted in its place is not followed.
  if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != m_uid) return false;
  // 077 masks the rights of group and others: 0755 leaves 055, so the folder is set to 0700.
  return (st.st_mode & 077) == 0 || ::chmod(m_folder.c_str(), 0700) == 0;
}
