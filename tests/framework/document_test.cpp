// The document base: views, the save prompt, the framework's Save and Close.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/command_ids.h"
#include "framework/document.h"
#include "framework/file_dialog.h"
#include "support/scripted_modal_service.h"
#include "support/read_whole_file.h"
#include "support/stand_in_view.h"

namespace {

// Writes "saved" to the path, or fails after creating it when told to.
class CTestDoc : public CDocument {
 public:
  // The path is recorded before the file is opened, so saves counts attempts, including those that
  // fail.
  BOOL OnSaveDocument(const std::string& path) override {
    saves.push_back(path);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(fail ? "partial" : "saved");
    // By now the open has created or emptied the file, so a failure leaves something on disk for
    // the caller to deal with. It also returns before the modified flag is cleared, so the
    // document still counts as changed.
    if (fail) return 0;
    SetModifiedFlag(false);
    return 1;
  }
  // Only counts and does not call the base, so a test can go on using the document after a close
  // and close it again.
  void OnCloseDocument() override { ++closes; }
  bool fail = false;
  int closes = 0;
  std::vector<std::string> saves;
};

TEST(Document, WalksItsViewsInOrderAndUpdatesAllButTheSender) {
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  // Declared after doc, so the views are destroyed first, while the document they were added to
  // still exists.
  CStandInView a, b, c;
  doc.AddView(&a);
  doc.AddView(&b);
  doc.AddView(&c);
  std::vector<CView*> walked;
  // GetNextView moves pos on itself, which is why the loop has no step of its own; pos becomes 0
  // after the last view.
  for (POSITION pos = doc.GetFirstViewPosition(); pos != 0;) walked.push_back(doc.GetNextView(pos));
  EXPECT_EQ(walked, (std::vector<CView*>{&a, &b, &c}));
  doc.UpdateAllViews(&b);
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 0);
  EXPECT_EQ(c.updates, 1);
  doc.RemoveView(&b);
  EXPECT_EQ(b.GetDocument(), nullptr);
  EXPECT_EQ(doc.GetViews().size(), 2u);
}

// expected is what SaveModified returns: 1 lets the caller go on, 0 stops it. saves is how many
// times OnSaveDocument must have run.
struct PromptCase {
  int answer;
  bool modified;
  BOOL expected;
  std::size_t saves;
};

class SaveModifiedTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(SaveModifiedTest, AsksWithTheFileNameAndFollowsTheAnswer) {
  const PromptCase& c = GetParam();
  QTemporaryDir dir;
  const std::string path = dir.filePath("art.bin").toStdString();
  // The temporary QFile closes at the end of the statement and leaves an empty file at the path.
  QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
  CScriptedModalService modal;
  // Queued in every case; for the unmodified document it stays unused, since no message is shown.
  modal.QueueMessageAnswer(c.answer);
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetPathName(path, false);
  doc.SetModifiedFlag(c.modified);
  EXPECT_EQ(doc.SaveModified(), c.expected);
  EXPECT_EQ(doc.saves.size(), c.saves);
  if (c.modified) {
    ASSERT_EQ(modal.GetShown().size(), 1u);
    EXPECT_EQ(modal.GetShown()[0].text, "Save changes to art.bin?");
    // The mask keeps only the bits for the buttons, so an icon in the same value does not matter.
    EXPECT_EQ(modal.GetShown()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
  } else {
    EXPECT_TRUE(modal.GetShown().empty());
  }
}

// Yes saves once and goes on, No goes on without saving, Cancel stops. The last case is
// unmodified, so it goes on with no question and no save.
INSTANTIATE_TEST_SUITE_P(Answers, SaveModifiedTest,
                         ::testing::Values(PromptCase{IDYES, true, 1, 1}, PromptCase{IDNO, true, 1, 0},
                                           PromptCase{IDCANCEL, true, 0, 0},
                                           PromptCase{IDYES, false, 1, 0}));

TEST(Document, AnUntitledDocumentIsNamedByItsTitleAndSaveAsksForAName) {
  QTemporaryDir dir;
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetTitle("Ansi3");
  doc.SetModifiedFlag(true);
  modal.QueueMessageAnswer(IDYES);
  const std::string chosen = dir.filePath("named.bin").toStdString();
  // Runs in place of the dialog: it checks what the document filled in, then picks a path as a
  // user would. The title doubles as the proposed file name because there is no path yet.
  modal.QueueFileScript([&](CFileDialog& dlg) {
    EXPECT_FALSE(dlg.m_bOpenFileDialog);
    EXPECT_EQ(dlg.m_strTitle, "Save As");
    EXPECT_EQ(dlg.m_strFilter, "All Files (*.*)|*.*||");
    EXPECT_EQ(dlg.m_strFileName, "Ansi3");
    dlg.m_strPathName = chosen;
    return IDOK;
  });
  EXPECT_EQ(doc.SaveModified(), 1);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Save changes to Ansi3?"});
  EXPECT_EQ(doc.GetPathName(), chosen);
  EXPECT_EQ(doc.GetTitle(), "named.bin");
  EXPECT_FALSE(doc.IsModified());
}

TEST(Document, AFailedSaveToAPromptedNameRemovesOnlyAFileItCreated) {
  QTemporaryDir dir;
  const QString fresh = dir.filePath("fresh.bin");
  const QString existing = dir.filePath("existing.bin");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("good");
  }
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetTitle("Ansi1");
  doc.fail = true;

  modal.QueueFileAnswer(fresh.toStdString());
  EXPECT_EQ(doc.DoFileSave(), 0);
  EXPECT_FALSE(QFile::exists(fresh));
  // The refused name was not taken over, so the next DoFileSave has no path and asks again.
  EXPECT_TRUE(doc.GetPathName().empty());

  // Replacing an existing file that the save then fails on must not delete that file.
  modal.QueueFileAnswer(existing.toStdString());
  EXPECT_EQ(doc.DoFileSave(), 0);
  EXPECT_TRUE(QFile::exists(existing));
}

TEST(Document, SaveWritesToItsOwnPathWithoutAsking) {
  QTemporaryDir dir;
  const QString path = dir.filePath("own.bin");
  QFile(path).open(QIODevice::WriteOnly);
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetPathName(path.toStdString(), false);
  EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE, nullptr));
  EXPECT_TRUE(modal.GetShown().empty());
  EXPECT_EQ(ReadWholeFile(path.toStdString()), "saved");
}

// Save of a file that cannot be written asks in the file's own folder under its name, and
// refuses that same name there instead of failing or writing somewhere else.
TEST(Document, SaveOfAReadOnlyFileAsksInItsFolderAndRefusesTheSameName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("fixed.bin");
  const QString other = dir.filePath("other.bin");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  // The last folder is shared by all file dialogs. Cleared here, it cannot stand in for the
  // document's own folder; cleared again at the end, it does not reach later tests.
  CFileDialog::SetLastFolder({});
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetPathName(path.toStdString(), false);
  std::vector<std::pair<std::string, std::string>> asked;  // folder, proposed name
  for (const QString& chosen : {path, other}) {
    // The first script picks the read-only path and is refused, so the dialog comes up again and
    // the second picks other.bin. chosen is captured by value because the loop's list is gone by
    // the time the scripts run.
    modal.QueueFileScript([&asked, chosen](CFileDialog& dlg) {
      asked.emplace_back(dlg.m_strInitialDir, dlg.m_strFileName);
      dlg.m_strPathName = chosen.toStdString();
      return IDOK;
    });
  }
  EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE, nullptr));
  const std::pair<std::string, std::string> where{dir.path().toStdString(), "fixed.bin"};
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{where, where}));
  // Why the dialog comes up, then why the same name does not do.
  EXPECT_EQ(modal.MessageTexts(),
            (std::vector<std::string>{path.toStdString() + " is read-only, so it is saved under another name.",
                                      path.toStdString() + " is read-only.\nChoose another name."}));
  EXPECT_EQ(ReadWholeFile(path.toStdString()), "old");
  EXPECT_EQ(ReadWholeFile(other.toStdString()), "saved");
  EXPECT_EQ(doc.GetPathName(), other.toStdString());
  CFileDialog::SetLastFolder({});
}

TEST(Document, CloseAsksFirstAndCancelKeepsTheDocument) {
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  doc.SetTitle("Ansi1");
  doc.SetModifiedFlag(true);
  modal.QueueMessageAnswer(IDCANCEL);
  doc.OnFileClose();
  EXPECT_EQ(doc.closes, 0);
  // Cancel left the document modified, so the second close asks again and needs its own answer. No
  // then closes it without a save.
  modal.QueueMessageAnswer(IDNO);
  doc.OnFileClose();
  EXPECT_EQ(doc.closes, 1);
}

TEST(Document, OpenReportsAMissingFileWithTheMessageTable) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("missing.bin").toStdString();
  CScriptedModalService modal;
  CTestDoc doc;
  doc.m_bAutoDelete = false;
  // CTestDoc does not override opening, so this runs the base class's own code.
  EXPECT_EQ(doc.OnOpenDocument(path), 0);
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].text, path + " was not found.");
  EXPECT_EQ(modal.GetShown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

}  // namespace
