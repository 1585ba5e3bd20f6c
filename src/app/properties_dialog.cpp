/*
 * Carries a picture's description, display options and look between the public fields and the
 * controls. The caller fills the fields with FromSauce and FromPicture before the dialog is built,
 * because the look kept in m_original decides whether the font list begins with an entry of the
 * picture's own. DoDataExchange then works in both directions, and on saving it refuses text the
 * record could not hold. After that ToSauce can turn the fields back into bytes without checking
 * them again.
 */
#include "app/properties_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include "app/palette_editor.h"
#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/modal_service.h"
#include "model/code_page_437.h"
#include "model/font_table.h"
#include "model/picture.h"

namespace {

// SAUCE text is code page 437; the dialog shows it as Unicode.
std::string FromCp437(const std::string& bytes) {
  QString text;
  // Read as unsigned, so that the codes from 128 up stay positive: byte 0x81 is looked up as 129
  // and becomes "ü".
  for (unsigned char b : bytes) {
    const char32_t c = Cp437ToUnicode(b);
    text += QString::fromUcs4(&c, 1);
  }
  return text.toStdString();
}

// False when text holds a character that code page 437 has no code for.
bool ToCp437(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (char32_t c : QString::fromStdString(text).toUcs4()) {
    const int code = UnicodeToCp437(c);
    // Code 0 is refused along with the characters that have none. bytes then holds only what came
    // before: "A€B" leaves "A".
    if (code <= 0) return false;
    bytes.push_back(static_cast<char>(code));
  }
  return true;
}

// Splits at '\n' and drops each '\r', so "a\r\n\r\nb\n\n" gives "a", "" and "b": an empty line
// between others stays, those at the end go. Empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  // The last line has no '\n' behind it to push it in the loop.
  lines.push_back(line);
  // Empty lines at the end say nothing.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Names the control first, so that the failure belongs to it, then tells the user and marks the
// exchange as failed. It returns to its caller, which has to stop by itself or test m_bFailed.
void Refuse(CDataExchange* pDX, int id, const std::string& message) {
  pDX->PrepareCtrl(id);
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}

// refusal: what the user is told when text holds such a character.
void CheckCp437(CDataExchange* pDX, int id, const std::string& text, const QString& refusal) {
  // A failure already told keeps this check quiet, so one OK does not bring a row of messages.
  std::string bytes;
  if (!pDX->m_bFailed && !ToCp437(text, bytes)) Refuse(pDX, id, refusal.toStdString());
}

}  // namespace

CPropertiesDialog::CPropertiesDialog(QWidget* parent) : CDialog(IDD_PROPERTIES, parent) {}

void CPropertiesDialog::CreateControls() {
  SetTemplate(tr("Picture Properties"), 300, 318);
  AddStatic(tr("Title:"), 7, 9, 50, 10);
  AddEdit(IDC_SAUCE_TITLE, 60, 7, 233, 14);
  AddStatic(tr("Author:"), 7, 27, 50, 10);
  AddEdit(IDC_SAUCE_AUTHOR, 60, 25, 140, 14);
  AddStatic(tr("Group:"), 7, 45, 50, 10);
  AddEdit(IDC_SAUCE_GROUP, 60, 43, 140, 14);
  AddStatic(tr("Date:"), 7, 63, 50, 10);
  AddEdit(IDC_SAUCE_DATE, 60, 61, 60, 14)->setPlaceholderText(tr("CCYYMMDD"));
  AddStatic(tr("Comments:"), 7, 81, 50, 10);
  // The dialog's helpers make no multi-line edit, list box or palette here, so these are built by
  // hand, placed with MapDialogRect in the same units as the rest, and registered with AddControl
  // so that DoDataExchange finds them by id.
  auto* comments = new QPlainTextEdit(this);
  comments->setGeometry(MapDialogRect(60, 79, 233, 90));
  // Without wrapping, a line on the screen is a line of the record, which is what the limits on
  // length and number count.
  comments->setLineWrapMode(QPlainTextEdit::NoWrap);
  AddControl(IDC_SAUCE_COMMENTS, comments);
  AddStatic(tr("Size:"), 7, 175, 50, 10);
  auto* shown = AddEdit(IDC_SAUCE_SIZE, 60, 173, 140, 14);
  // Read-only and without a frame it looks like plain text, yet the size can still be selected and
  // copied.
  shown->setReadOnly(true);
  shown->setFrame(false);
  AddStatic(tr("Display:"), 7, 193, 50, 10);
  AddCheckBox(IDC_ICE_COLOURS, tr("iCE colours (bright backgrounds, no blinking)"), 60, 191, 233, 12);
  AddCheckBox(IDC_NINE_PIXEL_COLUMNS, tr("9-pixel letter spacing"), 60, 205, 233, 12);
  AddCheckBox(IDC_LEGACY_ASPECT, tr("Legacy aspect ratio (taller cells)"), 60, 219, 233, 12);
  AddStatic(tr("Font:"), 7, 237, 50, 10);
  auto* fonts = new QComboBox(this);
  fonts->setGeometry(MapDialogRect(60, 235, 233, 14));
  // This entry takes row 0 and moves the table's fonts down by one. DoDataExchange asks OwnEntry
  // again to undo that shift, so m_original must not change while the dialog is up.
  if (OwnEntry()) fonts->addItem(tr("Its own: %1").arg(QString::fromStdString(m_original.FontTitle())));
  for (const CFontChoice& choice : CFontTable::Fonts())
    fonts->addItem(QString::fromStdString(std::string(choice.name) + " (8 x " + std::to_string(choice.height) + ")"));
  AddControl(IDC_FONT_LIST, fonts);
  AddStatic(tr("Colours:"), 7, 255, 50, 10);
  auto* palette = new CPaletteEditor(this);
  palette->setGeometry(MapDialogRect(60, 253, 233, 42));
  AddControl(IDC_PALETTE, palette);
  AddButton(IDOK, tr("OK"), 188, 299, 50, 14, true);
  AddButton(IDCANCEL, tr("Cancel"), 243, 299, 50, 14);
}

// True when the picture brings its own glyphs or names a font the table does not know; otherwise
// one of the table's rows already stands for it.
bool CPropertiesDialog::OwnEntry() const {
  return m_original.HasOwnFont() || CFontTable::Find(m_original.fontName) == nullptr;
}

// On saving, the short text fields are checked first, and a failure among them returns before the
// comments, options or look are taken over. Within the look, the font row is worked out relative
// to the optional first entry.
void CPropertiesDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAUCE_TITLE, title);
  DDV_MaxChars(pDX, title, 35);
  CheckCp437(pDX, IDC_SAUCE_TITLE, title, tr("The title holds a character that code page 437 does not have."));
  DDX_Text(pDX, IDC_SAUCE_AUTHOR, author);
  DDV_MaxChars(pDX, author, 20);
  CheckCp437(pDX, IDC_SAUCE_AUTHOR, author, tr("The author holds a character that code page 437 does not have."));
  DDX_Text(pDX, IDC_SAUCE_GROUP, group);
  DDV_MaxChars(pDX, group, 20);
  CheckCp437(pDX, IDC_SAUCE_GROUP, group, tr("The group holds a character that code page 437 does not have."));
  DDX_Text(pDX, IDC_SAUCE_DATE, date);
  DDV_MaxChars(pDX, date, 8);
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && !date.empty()) {
    // Only eight digits get as far as substr and stoi, which would throw on text that is too short
    // or not a number. "20240131" gives month 1 and day 31; anything else gives 0 for both and is
    // refused.
    bool digits = date.size() == 8;
    for (char c : date) digits = digits && c >= '0' && c <= '9';
    const int month = digits ? std::stoi(date.substr(4, 2)) : 0;
    const int day = digits ? std::stoi(date.substr(6, 2)) : 0;
    if (!digits || month < 1 || month > 12 || day < 1 || day > 31)
      Refuse(pDX, IDC_SAUCE_DATE,
             tr("Enter the date as CCYYMMDD (20240131 for 31 January 2024), or leave it empty.").toStdString());
  }

  if (pDX->m_bFailed) return;
  auto* edit = qobject_cast<QPlainTextEdit*>(pDX->PrepareCtrl(IDC_SAUCE_COMMENTS));
  if (edit != nullptr) {
    if (pDX->m_bSaveAndValidate) {
      comments = edit->toPlainText().toStdString();
      const std::vector<std::string> lines = Lines(comments);
      // Counted after Lines has dropped the empty lines at the end, so trailing Enter presses do
      // not use up the limit.
      if (lines.size() > std::size_t{CSauceRecord::kMaxComments}) {
        Refuse(pDX, IDC_SAUCE_COMMENTS, tr("Enter no more than 255 comment lines.").toStdString());
        return;
      }
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // Measured as a QString because lines[i] is UTF-8, where "ü" takes two bytes; in the
        // record it takes one, and here it counts as one.
        if (QString::fromStdString(lines[i]).size() > CSauceRecord::kCommentLineSize) {
          Refuse(pDX, IDC_SAUCE_COMMENTS, tr("Comment line %1 is longer than 64 characters.").arg(i + 1).toStdString());
          return;
        }
      }
      CheckCp437(pDX, IDC_SAUCE_COMMENTS, comments,
                 tr("The comment holds a character that code page 437 does not have."));
    } else {
      edit->setPlainText(QString::fromStdString(comments));
    }
  }
  // Filled when the dialog is loaded and not read back, since the size is for show.
  if (auto* shown = qobject_cast<QLineEdit*>(GetDlgItem(IDC_SAUCE_SIZE)); shown && !pDX->m_bSaveAndValidate)
    shown->setText(QString::fromStdString(size));
  DDX_Check(pDX, IDC_ICE_COLOURS, iceColours);
  DDX_Check(pDX, IDC_NINE_PIXEL_COLUMNS, ninePixelColumns);
  DDX_Check(pDX, IDC_LEGACY_ASPECT, legacyAspect);

  auto* fonts = qobject_cast<QComboBox*>(GetDlgItem(IDC_FONT_LIST));
  auto* palette = qobject_cast<CPaletteEditor*>(GetDlgItem(IDC_PALETTE));
  if (fonts == nullptr || palette == nullptr) return;
  const int first = OwnEntry() ? 1 : 0;
  const std::vector<CFontChoice>& choices = CFontTable::Fonts();
  if (!pDX->m_bSaveAndValidate) {
    // The row comes from the distance between two pointers, so Find has to point into the very
    // vector that Fonts returns. With an own entry, the table's second font is 1 + 1 = row 2. A
    // look with no font in the table selects row 0.
    const CFontChoice* current = look.HasOwnFont() ? nullptr : CFontTable::Find(look.fontName);
    fonts->setCurrentIndex(current == nullptr ? 0 : first + static_cast<int>(current - choices.data()));
    palette->SetColours(look.palette);
    return;
  }
  // Undoes the shift: with an own entry, row 0 gives -1 and row 3 gives 2. A list with nothing
  // selected also gives a negative index and so keeps the original font.
  const int index = fonts->currentIndex() - first;
  // Copied back rather than left alone, since an earlier save may already have put a table font
  // into look.
  if (index < 0) {
    // Its own, as it came.
    look.fontName = m_original.fontName;
    look.ownHeight = m_original.ownHeight;
    look.ownCount = m_original.ownCount;
    look.ownGlyphs = m_original.ownGlyphs;
  } else if (static_cast<std::size_t>(index) < choices.size()) {
    const CFontChoice& chosen = choices[static_cast<std::size_t>(index)];
    // A name that chooses the same glyphs ("IBM VGA 9x16") stays as it was.
    if (look.HasOwnFont() || CFontTable::Find(look.fontName) != &chosen) look.fontName = chosen.name;
    // The picture's own glyphs go once a table font is chosen. This comes after the test above,
    // which still needs to know whether look had them.
    look.ownHeight = look.ownCount = 0;
    look.ownGlyphs.clear();
  }
  // The colours are taken whichever font was chosen.
  look.palette = palette->GetColours();
}

// Keeps the look twice: look is edited, while m_original stays as it came, to be restored from and
// to answer OwnEntry. The options become 1 or 0 for the check boxes.
void CPropertiesDialog::FromPicture(const CPicture& picture) {
  look = m_original = CPictureLook::Of(picture);
  iceColours = picture.iceColours ? 1 : 0;
  ninePixelColumns = picture.ninePixelColumns ? 1 : 0;
  legacyAspect = picture.legacyAspect ? 1 : 0;
}

void CPropertiesDialog::FromSauce(const CSauceRecord& record) {
  title = FromCp437(record.title);
  author = FromCp437(record.author);
  group = FromCp437(record.group);
  date = FromCp437(record.date);
  comments.clear();
  for (std::size_t i = 0; i < record.comments.size(); ++i) {
    // The break goes between lines and not after the last, so "a" and "b" become "a\nb", which
    // Lines splits into the same two.
    if (i > 0) comments += '\n';
    comments += FromCp437(record.comments[i]);
  }
}

// Relies on DoDataExchange having refused characters without a code: the results of ToCp437 are
// not looked at, and a text with such a character would end just before it.
bool CPropertiesDialog::ToSauce(CSauceRecord& record) const {
  // Built in a copy, so that the old text is still there to compare with and the record's other
  // fields carry over.
  CSauceRecord updated = record;
  ToCp437(title, updated.title);
  ToCp437(author, updated.author);
  ToCp437(group, updated.group);
  ToCp437(date, updated.date);
  updated.comments.clear();
  // Lines drops empty lines at the end, so a record whose comments were "a" and "" comes back as
  // "a" alone and counts as changed.
  for (const std::string& line : Lines(comments)) {
    std::string bytes;
    ToCp437(line, bytes);
    updated.comments.push_back(bytes);
  }
  const bool changed = updated.title != record.title || updated.author != record.author ||
                       updated.group != record.group || updated.date != record.date ||
                       updated.comments != record.comments;
  record = updated;
  return changed;
}
