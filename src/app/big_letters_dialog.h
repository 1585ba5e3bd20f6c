#pragma once
// Text > Big Letters...: a word, a font from the fonts of a folder, the outline set for an
// outline font, and a preview of the word over the picture at the cursor, drawn in the
// picture's own font and palette exactly as OK puts it in. The folder, the set and the
// font chosen are the dialog's fields, so the command can keep them between runs.

#include <QImage>
#include <QString>
#include <string>

#include "big_letters/big_letter_block.h"
#include "big_letters/big_letter_library.h"
#include "framework/dialog.h"

class CCellPicturePane;
class CPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CBigLettersDialog : public CDialog {
  Q_OBJECT

 public:
  // The word goes in at (col, row) of picture, in its current colours.
  CBigLettersDialog(const CPicture& picture, int col, int row, QWidget* parent = nullptr);

  std::string folder;    // where the fonts are read from
  std::string word;      // UTF-8
  int outlineStyle = 0;  // COutlineStyles
  // The font chosen, by its file and name: kept when the dialog closes with OK, and
  // chosen again at the start when the folder still has it.
  std::string fontFile;
  std::string fontName;

  BOOL OnInitDialog() override;
  // Refuses, with a message, to close on a word that gives no letters.
  void OnOK() override;

  // Reads every font of folder and lists them (the font chosen before, if there).
  void LoadFolder(const std::string& path);
  const CBigLetterLibrary& Library() const { return m_library; }
  // The listed font chosen, or -1.
  int SelectedFont() const;
  void SelectFont(int index);
  // The word as it will go in, and what the preview shows of it.
  const CBigLetterBlock& Block() const { return m_block; }
  const QImage& PreviewImage() const;
  QString NoteText() const;

 protected:
  void CreateControls() override;

 private:
  void OnBrowse();
  // Lays the word out anew in the font chosen and redraws the preview and the note.
  void Update();
  void ShowPreview();

  const CPicture& m_picture;
  int m_nCol, m_nRow;
  CBigLetterLibrary m_library;
  CBigLetterBlock m_block;
  QString m_unknown;  // characters of the word that code page 437 lacks
  QLineEdit* m_pFolder = nullptr;
  QListWidget* m_pFonts = nullptr;
  QLineEdit* m_pWord = nullptr;
  QComboBox* m_pOutline = nullptr;
  QLabel* m_pFontInfo = nullptr;
  CCellPicturePane* m_pPreview = nullptr;
  QLabel* m_pNote = nullptr;
};
