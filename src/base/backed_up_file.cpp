#include "base/backed_up_file.h"

#include "base/interrupted_save.h"

void CBackedUpFile::Write(const void* buffer, unsigned count) {
  // After the write, or after its failure: part of the bytes may have gone in.
  struct StampAfter {
    int backup;
    ~StampAfter() {
      if (backup >= 0) CInterruptedSave::Stamp(backup);
    }
  } stamp{m_nBackup};
  CFile::Write(buffer, count);
}
