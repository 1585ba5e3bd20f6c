#pragma once
// The file a save writes into, which stamps the backup of the old contents, while there
// is one, after every write: so whatever finds the backup of a save that died can tell
// the save's own last write from a later one by something else (see CInterruptedSave).

#include "base/file.h"

class CBackedUpFile : public CFile {
 public:
  // The open backup to stamp; -1: none (the save writes a temporary file).
  void SetBackup(int backup) { m_nBackup = backup; }

  void Write(const void* buffer, unsigned count) override;

 private:
  int m_nBackup = -1;
};
