/*
 * Gathers the copies that ended runs left behind and holds their folders locked while the caller
 * decides about them. Find claims each run folder it can lock, then lists the info files that have
 * a picture beside them. Read, MoveTo and Discard work on the file names in a Found and leave the
 * list as it is. Release removes emptied folders and drops the locks, so decisions about copies
 * belong between Find and Release.
 */
#include "recovery/recovery_scan.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/picture_file.h"
#include "recovery/recovery_folder.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string CRecoveryScan::Found::WindowTitle() const {
  return info.path.empty() ? info.title : fs::path(info.path).filename().string();
}

CRecoveryScan::~CRecoveryScan() { Release(); }

bool CRecoveryScan::Claim(const std::string& path) {
  const std::string lockPath = (fs::path(path) / CRecoveryFolder::kLockName).string();
  // Without O_CREAT, a folder that has no lock file is not claimed. O_CLOEXEC keeps a started
  // program from inheriting the descriptor and holding the lock on.
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (lock < 0) return false;
  // Not waiting: a folder locked is an editor's that runs, or another start's deciding.
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock);
    return false;
  }
  // The descriptor stays open because closing it would end the lock; Release closes it.
  m_claimed.push_back({path, lock});
  return true;
}

void CRecoveryScan::Find(const std::string& root) {
  Release();
  std::error_code ec;
  for (const fs::directory_entry& run : fs::directory_iterator(root, ec)) {
    if (m_found.size() >= kMaxCopies) break;
    const std::string name = run.path().filename().string();
    // The prefix passes over folders still named .new-XXXXXX. is_directory follows links, hence
    // the separate link test.
    if (name.rfind(CRecoveryFolder::kRunPrefix, 0) != 0 || !run.is_directory(ec) || run.is_symlink(ec)) continue;
    if (!Claim(run.path().string())) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.path(), ec)) {
      // With 60 copies in each of two folders, the second gives 40; its other 20 keep the folder
      // from being removed in Release.
      if (m_found.size() >= kMaxCopies) break;
      if (entry.path().extension() != CRecoveryCopy::kInfoExtension) continue;
      Found found;
      found.base = (entry.path().parent_path() / entry.path().stem()).string();
      struct stat st {};
      const std::string picture = found.base + CRecoveryCopy::kPictureExtension;
      if (!CRecoveryCopy::ReadInfo(entry.path().string(), found.info) || ::stat(picture.c_str(), &st) != 0) continue;
      found.written = st.st_mtime;
      m_found.push_back(std::move(found));
    }
  }
  std::stable_sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) { return a.written > b.written; });
}

CFileResult CRecoveryScan::Read(const Found& found, CScreenMode& screenMode, PictureFile& out) {
  return ReadPictureFile(found.base + CRecoveryCopy::kPictureExtension, nullptr, screenMode, out);
}

bool CRecoveryScan::MoveTo(const Found& found, const std::string& base) {
  const std::string picture = base + CRecoveryCopy::kPictureExtension;
  // The picture goes first; if this fails, nothing has moved yet.
  if (std::rename((found.base + CRecoveryCopy::kPictureExtension).c_str(), picture.c_str()) != 0) return false;
  if (std::rename((found.base + CRecoveryCopy::kInfoExtension).c_str(), (base + CRecoveryCopy::kInfoExtension).c_str()) ==
      0)
    return true;
  // Put back as it was, so that the copy stays whole in one place.
  std::rename(picture.c_str(), (found.base + CRecoveryCopy::kPictureExtension).c_str());
  return false;
}

void CRecoveryScan::Discard(const Found& found) {
  ::unlink((found.base + CRecoveryCopy::kInfoExtension).c_str());
  ::unlink((found.base + CRecoveryCopy::kPictureExtension).c_str());
}

void CRecoveryScan::Release() {
  for (const Claimed& claimed : m_claimed) {
    std::error_code ec;
    // Removed while still locked, so that nobody takes it up half gone.
    if (!CRecoveryFolder::HoldsCopies(claimed.path)) fs::remove_all(claimed.path, ec);
    ::close(claimed.lock);
  }
  m_claimed.clear();
  // References obtained through Copies() end here.
  m_found.clear();
}
