/*
 * Lets the user pick a font and type a word, and keeps a rendered block of it ready for the
 * caller. LoadFolder fills the library and the list; each change of font, word or outline set then
 * ends in Update, which renders m_block anew and refreshes the preview and the note from it. The
 * caller sets the public fields before DoModal and, after OK, reads them and Block(). The control
 * pointers are tested before use in the methods that may run without controls.
 */
#include "app/big_letters_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "app/cell_picture_pane.h"
#include "app_ids/resource_ids.h"
#include "big_letters/big_letter_renderer.h"
#include "big_letters/outline_styles.h"
#include "big_letters/tdf_font.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"
#include "model/code_page_437.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"

namespace {

QString FromCp437(const std::string& text) { return QString::fromStdString(Cp437ToUtf8(text)); }

// "a, b and c"
QString Listed(const QString& characters) {
  QStringList items;
  for (QChar c : characters) items << QString(c);
  // One character comes back bare and none as an empty string, so the "and" form has something on
  // both sides.
  if (items.size() < 2) return items.join(QString());
  const QString last = items.takeLast();
  return CBigLettersDialog::tr("%1 and %2").arg(items.join(CBigLettersDialog::tr(", ")), last);
}

// What the font puts between its letters.
QString GapText(int gap) {
  if (gap == 0) return CBigLettersDialog::tr("no gap between them");
  return (gap == 1 ? CBigLettersDialog::tr("%1 column between them") : CBigLettersDialog::tr("%1 columns between them"))
      .arg(gap);
}

// The kind, as the list of fonts names it.
QString KindText(CTdfFont::Kind kind) { return QCoreApplication::translate("CTdfFont", CTdfFont::KindName(kind)); }

// "NAME: an outline font of FILE, with N letters and no gap between them."
QString FontText(const CTdfFont& font, const std::string& file) {
  const QString text = font.GetKind() == CTdfFont::Kind::kOutline
                           ? CBigLettersDialog::tr("%1: an outline font of %2, with %3 letters and %4.")
                       : font.GetKind() == CTdfFont::Kind::kColour
                           ? CBigLettersDialog::tr("%1: a colour font of %2, with %3 letters and %4.")
                           : CBigLettersDialog::tr("%1: a block font of %2, with %3 letters and %4.");
  // All four values go into a single arg call, which replaces the markers in one pass; with
  // chained calls, a font name containing "%2" would be filled in as if it were a marker.
  return text.arg(FromCp437(font.Name()), QString::fromStdString(file), QString::number(font.LetterCount()),
                  GapText(font.LetterGap()));
}

}  // namespace

CBigLettersDialog::CBigLettersDialog(const CPicture& picture, int col, int row, QWidget* parent)
    : CDialog(IDD_BIG_LETTERS, parent), m_picture(picture), m_nCol(col), m_nRow(row) {}

void CBigLettersDialog::CreateControls() {
  SetTemplate(tr("Big Letters"), 360, 300);
  AddStatic(tr("Fonts fol&der:"), 7, 9, 52, 8);
  m_pFolder = AddEdit(IDC_BIG_FOLDER, 60, 7, 233, 14);
  m_pFolder->setReadOnly(true);
  connect(AddButton(IDC_BIG_BROWSE, tr("&Browse..."), 298, 7, 55, 14), &QPushButton::clicked, this,
          [this] { OnBrowse(); });

  AddStatic(tr("&Fonts:"), 7, 27, 150, 8);
  m_pFonts = new QListWidget(this);
  m_pFonts->setGeometry(MapDialogRect(7, 37, 150, 118));
  AddControl(IDC_BIG_FONTS, m_pFonts);
  connect(m_pFonts, &QListWidget::currentRowChanged, this, [this] { Update(); });

  AddStatic(tr("&Word:"), 165, 27, 188, 8);
  m_pWord = AddEdit(IDC_BIG_WORD, 165, 37, 188, 14);
  m_pWord->setMaxLength(static_cast<int>(CBigLetterRenderer::kMaxLetters));
  connect(m_pWord, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Kept as typed, in UTF-8. Update converts a copy to code page 437, so characters no font can
    // have stay in the word.
    word = text.toStdString();
    Update();
  });

  AddStatic(tr("&Outline set:"), 165, 57, 188, 8);
  m_pOutline = new QComboBox(this);
  m_pOutline->setGeometry(MapDialogRect(165, 67, 188, 14));
  for (int style = 0; style < COutlineStyles::Count(); ++style)
    m_pOutline->addItem(QString::fromStdString(COutlineStyles::Name(style)));
  AddControl(IDC_BIG_OUTLINE, m_pOutline);
  // Connected after the items are added: the first addItem moves the current index from -1 to 0,
  // and the handler would then store 0 in outlineStyle and run Update before the later controls
  // exist.
  connect(m_pOutline, &QComboBox::currentIndexChanged, this, [this](int style) {
    outlineStyle = style;
    Update();
  });
  m_pFontInfo = AddStatic(QString(), 165, 87, 188, 40);
  AddControl(IDC_BIG_FONT_INFO, m_pFontInfo);

  AddStatic(tr("Preview, over the picture at the cursor:"), 7, 160, 346, 8);
  m_pPreview = new CCellPicturePane(this);
  m_pPreview->setGeometry(MapDialogRect(7, 170, 346, 82));
  AddControl(IDC_BIG_PREVIEW, m_pPreview);
  m_pNote = AddStatic(QString(), 7, 256, 346, 22);
  AddControl(IDC_BIG_NOTE, m_pNote);

  AddButton(IDOK, tr("OK"), 248, 280, 50, 14, true);
  AddButton(IDCANCEL, tr("Cancel"), 303, 280, 50, 14);
}

BOOL CBigLettersDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  {
    // Signals are held back here and for the word below, so that Update does not run on half-set
    // fields. LoadFolder calls it once at the end, which is why both fields are set before that
    // call.
    const QSignalBlocker quiet(m_pOutline);
    // The index may come from stored settings, so anything outside 0 to Count() - 1 becomes the
    // first set.
    outlineStyle = outlineStyle >= 0 && outlineStyle < COutlineStyles::Count() ? outlineStyle : 0;
    m_pOutline->setCurrentIndex(outlineStyle);
  }
  {
    const QSignalBlocker quiet(m_pWord);
    m_pWord->setText(QString::fromStdString(word));
  }
  LoadFolder(folder);
  m_pWord->setFocus(Qt::OtherFocusReason);
  return 1;
}

void CBigLettersDialog::OnOK() {
  // An empty block covers both cases: Update leaves it empty when no font is selected, and
  // rendering gives nothing when no letter can be drawn.
  if (m_block.IsEmpty()) {
    AfxMessageBox((SelectedFont() < 0 ? tr("Choose a font first: Browse... to the folder that holds your .tdf files.")
                                      : tr("There is nothing to put in: the font has none of the word's letters."))
                      .toStdString(),
                  MB_OK | MB_ICONEXCLAMATION, this);
    return;
  }
  // Cannot be -1 here: a block with cells was rendered from a selected font.
  const int index = SelectedFont();
  fontFile = m_library.Fonts()[static_cast<std::size_t>(index)].file;
  fontName = m_library.Fonts()[static_cast<std::size_t>(index)].font.Name();
  EndDialog(IDOK);
}

void CBigLettersDialog::OnBrowse() {
  CFileDialog dlg(true, {}, {}, OFN_PICKFOLDERS | OFN_PATHMUSTEXIST);
  dlg.m_strTitle = tr("Folder of the Big-Letter Fonts").toStdString();
  dlg.m_strInitialDir = folder;
  if (dlg.DoModal() == IDOK) LoadFolder(dlg.GetPathName());
}

void CBigLettersDialog::LoadFolder(const std::string& path) {
  // OnInitDialog passes the folder member itself as path; assigning the string to itself leaves it
  // unchanged.
  folder = path;
  if (m_pFolder) m_pFolder->setText(QString::fromStdString(path));
  if (path.empty()) m_library = CBigLetterLibrary();
  else m_library.Load(path);
  if (m_pFonts) {
    // Clearing, filling and selecting would each fire currentRowChanged and render again; with
    // signals blocked, the single Update below does it once the list is complete.
    const QSignalBlocker quiet(m_pFonts);
    m_pFonts->clear();
    // The first font is selected unless one matches the remembered file and name. Both are
    // compared, since one file can hold several fonts.
    int chosen = 0;
    for (std::size_t i = 0; i < m_library.Fonts().size(); ++i) {
      const CBigLetterLibrary::Entry& e = m_library.Fonts()[i];
      // Rows are added in library order, so a row number is also an index into Fonts().
      // SelectedFont relies on this, and sorting the list would break it.
      m_pFonts->addItem(FromCp437(e.font.Name()) + "  (" + KindText(e.font.GetKind()) + ", " +
                        QString::fromStdString(e.file) + ")");
      if (e.file == fontFile && e.font.Name() == fontName) chosen = static_cast<int>(i);
    }
    if (m_pFonts->count() > 0) m_pFonts->setCurrentRow(chosen);
  }
  Update();
}

const QImage& CBigLettersDialog::PreviewImage() const {
  // Static, so that the returned reference stays valid when there is no preview pane yet.
  static const QImage kNone;
  return m_pPreview ? m_pPreview->Image() : kNone;
}

int CBigLettersDialog::SelectedFont() const {
  const int row = m_pFonts ? m_pFonts->currentRow() : -1;
  // Gives -1 for no list, no current row or a row beyond the library, so callers need only test
  // the sign before indexing.
  return row >= 0 && row < static_cast<int>(m_library.Fonts().size()) ? row : -1;
}

void CBigLettersDialog::SelectFont(int index) {
  if (m_pFonts) m_pFonts->setCurrentRow(index);
}

void CBigLettersDialog::Update() {
  const int index = SelectedFont();
  const CTdfFont* font = index >= 0 ? &m_library.Fonts()[static_cast<std::size_t>(index)].font : nullptr;
  // Only the control is disabled for other kinds; outlineStyle keeps its value and applies again
  // when an outline font is selected.
  if (m_pOutline) m_pOutline->setEnabled(font != nullptr && font->GetKind() == CTdfFont::Kind::kOutline);
  if (m_pFontInfo) {
    m_pFontInfo->setText(font == nullptr ? QString()
                                         : FontText(*font, m_library.Fonts()[static_cast<std::size_t>(index)].file));
  }
  // The word in code page 437; what the code page lacks no font can have.
  std::string cp437;
  m_unknown.clear();
  // Goes by whole code points, so a character stored as a surrogate pair is looked up once, not as
  // two halves. A character without a code is noted once however often it is typed, and the rest
  // of the word is still rendered.
  for (char32_t c : QString::fromStdString(word).toUcs4()) {
    const int code = UnicodeToCp437(c);
    if (code >= 0) {
      cp437 += static_cast<char>(code);
    } else if (!m_unknown.contains(QString::fromUcs4(&c, 1))) {
      m_unknown += QString::fromUcs4(&c, 1);
    }
  }
  CBigLetterRenderer::Options options;
  // The picture's current attribute colours the preview and the pasted word alike, as both come
  // from this block.
  options.attribute = m_picture.grid ? m_picture.grid->currentAttribute : kBlankAttribute;
  options.outlineStyle = outlineStyle;
  m_block = font ? CBigLetterRenderer::Render(*font, cp437, options) : CBigLetterBlock();
  // Must follow the rendering: the preview reads m_block, and the note reads m_block and
  // m_unknown.
  ShowPreview();
  if (m_pNote) m_pNote->setText(NoteText());
}

void CBigLettersDialog::ShowPreview() {
  if (!m_pPreview) return;
  // Cleared before the early return, so that an earlier word does not stay visible when there is
  // nothing to show.
  m_pPreview->Clear();
  if (m_block.IsEmpty() || !m_picture.grid) return;
  // What the picture will show there: the word's cells, and the picture's own where the
  // word lets it through or beyond its edge.
  const CCellGrid& picture = *m_picture.grid;
  CRowCellGrid grid(m_block.width, m_block.height);
  for (int y = 0; y < m_block.height; ++y)
    for (int x = 0; x < m_block.width; ++x) {
      const int px = m_nCol + x, py = m_nRow + y;
      // Only the right and bottom edges are tested, so the cursor position must not be negative.
      // With the cursor at column 78 of an 80-column picture, x = 0 and 1 are on it and x = 2
      // gives column 80, which is off.
      const bool onPicture = px < picture.width && py < picture.height;
      // The word's own cells come first, even past the picture's edge, where the gaps between them
      // are shown blank.
      grid.SetCell(x, y, m_block.IsPresent(x, y) ? m_block.At(x, y) : onPicture ? picture.GetCell(px, py) : kBlankCell);
    }
  m_pPreview->Show(grid, m_picture);
}

QString CBigLettersDialog::NoteText() const {
  QStringList lines;
  if (folder.empty()) {
    lines << tr("Choose the folder that holds your .tdf font files with Browse...");
  } else if (m_library.Fonts().empty()) {
    lines << tr("No fonts were found in %1.").arg(QString::fromStdString(folder));
  }
  const std::vector<std::string>& problems = m_library.Problems();
  if (!problems.empty()) {
    QString line = QString::fromStdString(problems.front());
    // Only the first problem is spelled out: with three, the line ends in "(And 2 more.)".
    if (problems.size() > 1) line += tr(" (And %1 more.)").arg(problems.size() - 1);
    lines << line;
  }
  // The two parts differ in encoding: the renderer's list is in code page 437 and is converted,
  // while m_unknown is already Unicode.
  const QString missing = FromCp437(m_block.missing) + m_unknown;
  if (!missing.isEmpty()) lines << tr("Left out, not in this font: %1.").arg(Listed(missing));
  if (!m_block.IsEmpty() && m_picture.grid) {
    // How much of the block fits right of the cursor: at column 75 of 80, a block 12 wide gives 5,
    // at column 10 the full 12, and with the cursor beyond the edge 0.
    const int fitWidth = std::clamp(m_picture.grid->width - m_nCol, 0, m_block.width);
    const int fitHeight = std::clamp(m_picture.grid->height - m_nRow, 0, m_block.height);
    // A word that does not fit is reported after whatever else there is to say; the plain size is
    // given only when there is no other line.
    if (fitWidth < m_block.width || fitHeight < m_block.height)
      lines << tr("The word is %1 x %2 cells; from the cursor the picture holds %3 x %4 of it.")
                   .arg(m_block.width)
                   .arg(m_block.height)
                   .arg(fitWidth)
                   .arg(fitHeight);
    else if (lines.isEmpty())
      lines << tr("%1 x %2 cells, from the cursor at %3,%4.")
                   .arg(m_block.width)
                   .arg(m_block.height)
                   .arg(m_nCol)
                   .arg(m_nRow);
  }
  return lines.join('\n');
}
