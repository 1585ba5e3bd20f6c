#pragma once
// File > Properties...: the picture's SAUCE description (title, author, group, date and
// comment lines), its display options (blink or iCE colours, 8 or 9 pixel letter
// spacing, square or legacy aspect) and its look (the font, from those of the era, and
// the 16 colours), shown and edited, with the picture's size beside it. The fields hold the description as the user reads it (UTF-8); FromSauce and
// ToSauce convert from and to the code-page-437 bytes of the record.

#include <string>

#include "formats/sauce_record.h"
#include "framework/dialog.h"
#include "model/picture_look.h"

class CPicture;

class CPropertiesDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CPropertiesDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  // Fills the fields from record.
  void FromSauce(const CSauceRecord& record);
  // Sets the display options' boxes and the look from picture; the caller takes them back.
  void FromPicture(const CPicture& picture);
  // The fields into record's text (its other fields stay); true when the text differs
  // from what record held before.
  bool ToSauce(CSauceRecord& record) const;

  std::string title;     // edit 1014, at most 35 characters
  std::string author;    // edit 1015, 20
  std::string group;     // edit 1016, 20
  std::string date;      // edit 1017, empty or CCYYMMDD
  std::string comments;  // edit 1018, lines of at most 64 characters, at most 255 lines
  std::string size;      // the picture's size, shown only
  int iceColours = 1;        // check 1020: bit 7 is a bright background; else it blinks
  int ninePixelColumns = 0;  // check 1021: 9-pixel letter spacing
  int legacyAspect = 0;      // check 1022: the legacy, non-square aspect
  // The font (list IDC_FONT_LIST) and the colours (IDC_PALETTE). The list offers the
  // fonts of the era, and first the picture's own when it is none of them (the file's
  // glyphs, or a name of no font here), so that OK keeps it.
  CPictureLook look;

 protected:
  void CreateControls() override;

 private:
  // The look the picture came with, which the list's first entry keeps when it is of its own.
  CPictureLook m_original;
  bool OwnEntry() const;
};
