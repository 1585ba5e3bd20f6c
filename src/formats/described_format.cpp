#include "formats/described_format.h"

#include <cstdint>

#include "formats/byte_stream.h"
#include "model/picture.h"

namespace {
constexpr int kBufferSize = 4096;
}  // namespace

BOOL CDescribedFormat::Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) {
  error.clear();
  note.clear();
  // The record at the end is no part of the cells.
  const std::uint64_t dataBytes = sauce.ReadFrom(file);
  fileError = CFileException();
  CByteStream data(file, kBufferSize, &fileError);
  data.EndDataAt(dataBytes);
  return LoadData(file, data, pictures, screenMode);
}

BOOL CDescribedFormat::Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode&) {
  error.clear();
  fileError = CFileException();
  CByteStream out(file, kBufferSize, &fileError);
  if (pictures.empty() || !pictures.front() || !pictures.front()->grid) return 0;
  if (!SaveData(out, *pictures.front())) return 0;
  // Written here rather than by the destructor, so that its failure reaches the caller
  // instead of passing for success.
  out.Sync();
  return 1;
}

BOOL CDescribedFormat::WriteRecord(CByteStream& out, const CSauceRecord& record) {
  for (std::uint8_t b : record.Encode())
    if (!out.WriteByte(b)) return 0;
  return 1;
}
