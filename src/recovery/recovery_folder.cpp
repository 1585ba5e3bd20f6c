/*
 * Gives a run a locked folder of its own under a root and hands out names for the copies in it.
 * Open makes the folder under a temporary name, locks a file inside it and only then renames it,
 * so the folder is already locked when its final name appears. NewCopyBase relies on a successful
 * Open. Leave, which Open and the destructor also call, deletes the folder unless an info file
 * still has its picture beside it, then gives up the lock.
 */
#include "recovery/recovery_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/translation.h"
#include "recovery/recovery_copy.h"

namespace {

namespace fs = std::filesystem;

std::string ErrorText(int osError) { return std::strerror(osError); }

}  // namespace

CRecoveryFolder::~CRecoveryFolder() { Leave(); }

std::string CRecoveryFolder::DefaultRoot() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return (fs::path(state) / "Quorvel" / "recovery").string();
  const char* home = std::getenv("HOME");
  // The empty result is what Open reports as no known folder.
  if (home == nullptr || home[0] == '\0') return {};
  return (fs::path(home) / ".local" / "state" / "Quorvel" / "recovery").string();
}

bool CRecoveryFolder::Open(const std::string& root, std::string& error) {
  Leave();
  if (root.empty()) {
    error = TranslateText("CRecoveryFolder", "no folder for them is known (neither XDG_STATE_HOME nor HOME is set)");
    return false;
  }
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) {
    error = root + ": " + ec.message();
    return false;
  }
  // What is kept there is the user's unsaved work.
  fs::permissions(root, fs::perms::owner_all, ec);
  // A name another run took between the two steps is tried again under a new one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = (fs::path(root) / ".new-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the name it chose over the X's, so it needs a writable buffer that ends in a
    // null.
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
      error = root + ": " + ErrorText(errno);
      return false;
    }
    const fs::path made(name.data());
    // Close-on-exec matters for the lock: a started program that inherited the descriptor would
    // keep the folder locked after this run had closed its own.
    const int lock = ::open((made / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      // The text is taken before close and remove_all, which may change errno.
      error = made.string() + ": " + ErrorText(errno);
      if (lock >= 0) ::close(lock);
      fs::remove_all(made, ec);
      return false;
    }
    // A folder .new-Ab12Cd leaves Ab12Cd, which goes behind kRunPrefix.
    const std::string suffix = made.filename().string().substr(std::strlen(".new-"));
    const fs::path path = fs::path(root) / (kRunPrefix + suffix);
    // Never over another run's folder: rename replaces only an empty one.
    if (!fs::exists(path, ec) && std::rename(made.c_str(), path.c_str()) == 0) {
      m_strPath = path.string();
      // The lock belongs to the open file and not to its path, so it outlasts the rename. The
      // descriptor stays open until Leave.
      m_nLock = lock;
      m_nCopies = 0;
      return true;
    }
    ::close(lock);
    fs::remove_all(made, ec);
  }
  error = FillIn(TranslateText("CRecoveryFolder", "%1: no folder of its own could be made there"), {root});
  return false;
}

bool CRecoveryFolder::HoldsCopies(const std::string& path) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    // A copy of the path, since replace_extension changes it in place: picture-1.txt counts only
    // when picture-1.xb exists too.
    fs::path picture = entry.path();
    if (picture.extension() == CRecoveryCopy::kInfoExtension &&
        fs::exists(picture.replace_extension(CRecoveryCopy::kPictureExtension), ec))
      return true;
  }
  return false;
}

std::string CRecoveryFolder::NewCopyBase() {
  // Counted up first, so the names start at picture-1 and none is given twice within one folder.
  // The extensions are added by CRecoveryCopy.
  return (fs::path(m_strPath) / ("picture-" + std::to_string(++m_nCopies))).string();
}

void CRecoveryFolder::Leave() {
  if (m_nLock < 0) return;
  // Removed while still locked, so that nobody takes it up half gone.
  std::error_code ec;
  if (!HoldsCopies(m_strPath)) fs::remove_all(m_strPath, ec);
  ::close(m_nLock);
  // Marks the folder as given up, so another Leave, such as the destructor's, does nothing.
  m_nLock = -1;
  m_strPath.clear();
}
