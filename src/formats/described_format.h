#pragma once
// A picture file format whose files may end in a SAUCE record, the description that
// travels beside the cells. Load and Save begin and end the same way for every such
// format, here; the format fills in what lies between. The scanner, which reads no
// record, is a CFileFormat of its own.

#include <vector>

#include "formats/file_format.h"

class CByteStream;

class CDescribedFormat : public CFileFormat {
 public:
  using CFileFormat::CFileFormat;

  // Clears error and note, reads sauce from the end of file (present stays false when it
  // has none), and gives LoadData a stream whose data end where the record begins. The
  // record's font name then chooses the first picture's font, unless the file brought
  // glyphs of its own; a name of no font here is drawn in the standard one, and note says
  // so.
  BOOL Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) final;
  // Clears error and note; 0, writing nothing, when the list has no first picture with a
  // grid. Otherwise the record takes the picture's font name (and is written, once it
  // names one), SaveData writes the picture, and the last, partly filled buffer is
  // written here: a failure there is thrown as the file's CFileException, so that the
  // caller can report its cause. note says what of the picture's look the format could
  // not keep.
  BOOL Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) final;

 protected:
  // The format's files hold a palette and glyphs of their own.
  virtual bool KeepsLook() const { return false; }

  // The cells of file (read through data) into the first picture, or a new one appended
  // when the list is empty. The result is Load's.
  virtual BOOL LoadData(CFile& file, CByteStream& data, std::vector<CPicture*>& pictures,
                        CScreenMode& screenMode) = 0;
  // picture (it has a grid) to out, with the record where the format carries one; 0 when
  // a full buffer could not be written or the format cannot hold the picture.
  virtual BOOL SaveData(CByteStream& out, const CPicture& picture) = 0;

  // Writes record's bytes to out; 0 when a full buffer could not be written.
  static BOOL WriteRecord(CByteStream& out, const CSauceRecord& record);
};
