#pragma once
// One unsaved picture's copy in a run's recovery folder: BASE.xb, the picture as XBin,
// which keeps all a save keeps whatever the picture's own format (its cells, its size,
// what bit 7 means, its description), and BASE.txt, what is needed to offer and open it
// again (the path the picture had, or the title of an untitled one). Both are written
// through the careful saver, so a write that fails or is killed leaves the last copy
// whole. The info is written before the picture and removed before it, so a picture
// without its info is a copy on its way out, and is never offered.

#include <cstdint>
#include <string>

#include "base/file_result.h"

class CPicture;
class CSauceRecord;
class CScreenMode;

class CRecoveryCopy {
 public:
  static constexpr const char* kPictureExtension = ".xb";
  static constexpr const char* kInfoExtension = ".txt";

  explicit CRecoveryCopy(std::string base) : m_strBase(std::move(base)) {}

  // What the copy says about the picture.
  struct Info {
    std::string path;   // the file the picture was opened from or saved to; empty: none
    std::string title;  // its window's title
  };
  // Reads an info file; false when it is missing or not one of ours.
  static bool ReadInfo(const std::string& infoPath, Info& info);

  // Writes the picture as it stands and, when it changed, the info; changes is the
  // document's count of changes, remembered as the state written.
  CFileResult Write(CPicture& picture, const CSauceRecord& sauce, CScreenMode& screenMode, const Info& info,
                    std::uint64_t changes);
  // The copy holds this state of the document already.
  bool IsWrittenAt(std::uint64_t changes) const { return m_bWritten && m_nWrittenAt == changes; }
  // The files are this document's now (moved in from an earlier run), at changes.
  void Adopt(const Info& info, std::uint64_t changes);
  // Removes both files (nothing when none was ever written).
  void Remove();

  std::string PicturePath() const { return m_strBase + kPictureExtension; }
  std::string InfoPath() const { return m_strBase + kInfoExtension; }

  // A write failed and the user has been told; cleared by the next good write, so a
  // failure is said once however often it repeats.
  bool failureSaid = false;

 private:
  std::string m_strBase;
  Info m_written;  // as the info file holds it
  bool m_bWritten = false;  // both files are whole on the disk
  bool m_bOnDisk = false;   // something of the copy may be on the disk
  std::uint64_t m_nWrittenAt = 0;
};
