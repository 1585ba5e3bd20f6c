#pragma once
// The recovery copies that earlier runs left under the recovery root because they ended
// without clearing up (a crash, kill -9, a stop signal). A run's folder still locked by
// an editor that runs is never looked into; the folders found are locked for this run
// while it decides what to do with their copies, so two editors started together never
// offer the same picture. At most kMaxCopies are taken at a time; the rest wait for a
// later start.
//
//   CRecoveryScan scan;
//   scan.Find(CRecoveryFolder::DefaultRoot());
//   for (const auto& found : scan.Copies()) ...Read, MoveTo or Discard...
//   scan.Release();  // folders left empty go; the others wait, unlocked, for next time

#include <ctime>
#include <string>
#include <vector>

#include "base/file_result.h"
#include "recovery/recovery_copy.h"

class CScreenMode;
struct PictureFile;

class CRecoveryScan {
 public:
  static constexpr std::size_t kMaxCopies = 100;

  struct Found {
    CRecoveryCopy::Info info;
    std::time_t written = 0;  // when the copy was last written
    std::string base;         // its files, without the extension
    // How the list names it: the path, else the title.
    std::string Name() const { return info.path.empty() ? info.title : info.path; }
    // What its window is called when it is opened again: the file's name, else the title.
    std::string WindowTitle() const;
  };

  CRecoveryScan() = default;
  CRecoveryScan(const CRecoveryScan&) = delete;
  CRecoveryScan& operator=(const CRecoveryScan&) = delete;
  ~CRecoveryScan();  // Release

  // Looks under root; the copies found, newest first.
  void Find(const std::string& root);
  const std::vector<Found>& Copies() const { return m_found; }

  // Reads the picture of a copy through the whole-file path.
  static CFileResult Read(const Found& found, CScreenMode& screenMode, PictureFile& out);
  // Moves the copy's files to base (another run's folder), so that they go on standing
  // for a window of that run; false when they could not be moved (they stay).
  static bool MoveTo(const Found& found, const std::string& base);
  // Deletes the copy.
  static void Discard(const Found& found);

  // Lets go of the folders taken: each with no copy left is removed, the others are
  // unlocked again for a later start.
  void Release();

 private:
  struct Claimed {
    std::string path;
    int lock;
  };
  // Takes the folder at path when no running editor holds it; false when one does.
  bool Claim(const std::string& path);

  std::vector<Claimed> m_claimed;
  std::vector<Found> m_found;
};
