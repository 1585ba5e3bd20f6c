#pragma once
// A picture file format: saves a document's pictures to an open file and loads them from
// one. The caller opens and closes the file; a format touches it only through a
// CByteStream.

#include <cstdint>
#include <string>
#include <vector>

#include "model/cell.h"

class CFile;
class CPicture;
class CScreenMode;

class CFileFormat {
 public:
  CFileFormat(const std::string& name, int id);
  CFileFormat(const CFileFormat&) = delete;
  CFileFormat& operator=(const CFileFormat&) = delete;
  virtual ~CFileFormat();

  // pictures is the document's list; its first entry is the current picture.
  virtual BOOL Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) = 0;
  virtual BOOL Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) = 0;

  std::int32_t id;
  std::string name;
  std::vector<std::string> extensions;  // nothing fills it
};
