// File dialogs: the pairs of the filter string and their Qt form, the folder a dialog
// starts in, and the save dialog's refusal of read-only files and folders, through the
// scripted service and through Qt's own chooser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <sys/stat.h>

#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/qt_modal_service.h"
#include "support/modal_driver.h"
#include "support/scripted_modal_service.h"

namespace {

// The filter tests read a dialog's parsed pairs without showing anything. The fixture tests build
// real files with permission bits, then either ask a dialog for its refusal text directly or run
// DoModal while a modal service answers it. The last chosen folder is static state that outlives a
// dialog, so the fixture clears it before and after each test. Most answers come from a scripted
// queue, whereas the last test installs the Qt service and works the real widgets through
// ModalDriver.
TEST(FileDialog, SplitsTheFilterStringIntoPairs) {
  CFileDialog dlg(true, {}, {}, 0,
                  "All Known Types|*.ans;*.obx;*.xb;*.bin|Ansi Files (*.ans)|*.ans|All Files (*.*)|*.*||");
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(dlg.GetFilters(), (std::vector<P>{{"All Known Types", "*.ans;*.obx;*.xb;*.bin"},
                                              {"Ansi Files (*.ans)", "*.ans"},
                                              {"All Files (*.*)", "*.*"}}));
  // "*.*" would skip names without a dot here, so it becomes "*".
  EXPECT_EQ(dlg.GetQtFilters(), (std::vector<std::string>{"All Known Types (*.ans *.obx *.xb *.bin)",
                                                           "Ansi Files (*.ans)", "All Files (*)"}));
}

TEST(FileDialog, AnEmptyFilterHasNoPairs) {
  // Having no filter and having a bare terminator must both give an empty list, not one pair of
  // empty strings.
  EXPECT_TRUE(CFileDialog(false).GetFilters().empty());
  EXPECT_TRUE(CFileDialog(false, {}, {}, 0, "||").GetFilters().empty());
}

// OFN_NOREADONLYRETURN is what makes a read-only file unacceptable: the case table repeats
// locked.bin without it and expects no refusal.
constexpr unsigned kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;

// A folder with a writable file, a read-only file and a write-protected subfolder.
class FileDialogFolder : public ::testing::Test {
 protected:
  FileDialogFolder() {
    CFileDialog::SetLastFolder({});
    for (const char* name : {"open.bin", "locked.bin"}) {
      QFile f(dir.filePath(name));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    chmod(Path("locked.bin").c_str(), 0444);
    QDir(dir.path()).mkdir("shut");
    // The file has to exist before the folder loses its write permission, because creating an
    // entry needs that permission. It stays writable itself, so its refusal can only come from the
    // folder.
    QFile(dir.filePath("shut/inside.bin")).open(QIODevice::WriteOnly);
    chmod(Path("shut").c_str(), 0555);
  }
  ~FileDialogFolder() override {
    chmod(Path("shut").c_str(), 0755);  // so that the folder can be removed
    CFileDialog::SetLastFolder({});
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  // Members are destroyed after the destructor body has run, so the permissions are restored
  // before this removes the tree.
  QTemporaryDir dir;
};

TEST_F(FileDialogFolder, TheSaveDialogRefusesNamesItCannotSaveUnder) {
  struct Case {
    const char* name;
    bool openDialog;
    unsigned flags;
    bool refused;
  };
  // The locked.bin rows show that its refusal needs both a save dialog and the flag. A name of
  // spaces alone is refused even below a folder, as in "shut/ ", while " a " passes because one
  // other character is enough.
  const Case cases[] = {
      {"open.bin", false, kSaveFlags, false},
      {"new.bin", false, kSaveFlags, false},
      {"shut", false, kSaveFlags, false},  // a folder: the chooser goes into it
      {"locked.bin", false, kSaveFlags, true},
      {"shut/inside.bin", false, kSaveFlags, true},
      {"shut/new.bin", false, kSaveFlags, true},
      {"locked.bin", false, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, false},
      {"locked.bin", true, kSaveFlags, false},
      {"missing/new.bin", false, kSaveFlags, true},
      {"missing/new.bin", false, OFN_OVERWRITEPROMPT, true},
      {"missing/new.bin", true, 0, false},  // opening: the document says it was not found
      {"   ", false, 0, true},
      {"shut/ ", false, 0, true},
      {" a ", false, kSaveFlags, false},
  };
  for (const Case& c : cases) {
    const CFileDialog dlg(c.openDialog, {}, {}, c.flags);
    const std::string refusal = dlg.GetRefusal(Path(c.name));
    // The text is also the verdict: an empty string means the name is acceptable.
    EXPECT_EQ(!refusal.empty(), c.refused) << c.name << ": " << refusal;
  }
  EXPECT_EQ(CFileDialog(false, {}, {}, kSaveFlags).GetRefusal(Path("locked.bin")),
            Path("locked.bin") + " is read-only.\nChoose another name.");
  EXPECT_EQ(CFileDialog(false, {}, {}, kSaveFlags).GetRefusal(Path("shut/new.bin")),
            "The folder " + Path("shut") + " is write-protected.\nChoose another folder.");
  // These two refusals do not depend on OFN_NOREADONLYRETURN: the table has a missing folder
  // refused with only OFN_OVERWRITEPROMPT, and a blank name with no flags.
  EXPECT_EQ(CFileDialog(false).GetRefusal(Path("missing/new.bin")),
            "The folder " + Path("missing") + " does not exist.\nChoose another folder.");
  EXPECT_EQ(CFileDialog(false).GetRefusal(Path("  ")), "A file name cannot be only spaces.\nChoose another name.");
}

TEST_F(FileDialogFolder, ADialogStartsInTheFolderLastChosenUnlessGivenItsOwn) {
  CScriptedModalService modal;
  std::vector<std::string> startedIn;
  const auto answer = [&](const std::string& path) {
    // The script runs later, inside DoModal, when the parameter is gone, so path is captured by
    // copy. The vector is captured by reference to collect the folders across dialogs.
    modal.QueueFileScript([&startedIn, path](CFileDialog& d) {
      startedIn.push_back(d.m_strInitialDir);
      d.m_strPathName = path;
      return IDOK;
    });
  };
  answer(Path("shut/inside.bin"));
  EXPECT_EQ(CFileDialog(true).DoModal(), IDOK);
  answer(Path("open.bin"));
  EXPECT_EQ(CFileDialog(true).DoModal(), IDOK);
  CFileDialog own(false);
  own.m_strInitialDir = Path("shut");
  // This dialog has its own folder and is cancelled, and neither may change the remembered one,
  // which is still that of open.bin at the end.
  modal.QueueFileCancel();
  EXPECT_EQ(own.DoModal(), IDCANCEL);
  EXPECT_EQ(own.m_strInitialDir, Path("shut"));
  // The first dialog has nothing remembered and starts with an empty folder; the second starts in
  // "shut", where the first answer lay.
  EXPECT_EQ(startedIn, (std::vector<std::string>{"", Path("shut")}));
  EXPECT_EQ(CFileDialog::GetLastFolder(), dir.path().toStdString());
}

TEST_F(FileDialogFolder, ARefusedAnswerIsExplainedAndAskedAgainWhereItWas) {
  CScriptedModalService modal;
  modal.QueueFileAnswer(Path("locked.bin"));
  CFileDialog* asked = nullptr;
  // This second answer is asked for only because the first was refused. By then the dialog has
  // split the refused path into its folder and its bare name, so the user resumes there.
  modal.QueueFileScript([&](CFileDialog& d) {
    asked = &d;
    EXPECT_EQ(d.m_strInitialDir, dir.path().toStdString());
    EXPECT_EQ(d.m_strFileName, "locked.bin");
    d.m_strPathName = Path("copy.bin");
    return IDOK;
  });
  CFileDialog dlg(false, {}, {}, kSaveFlags);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The same object is asked again, not a copy, so what the script writes to it reaches the
  // caller.
  EXPECT_EQ(asked, &dlg);
  EXPECT_EQ(dlg.GetPathName(), Path("copy.bin"));
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  // Entry 0 is the first showing of the file dialog, so entry 1 is the message that explains the
  // refusal.
  EXPECT_EQ(modal.GetShown()[1].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(FileDialogFolder, QtsChooserStartsInTheFolderAndRefusesAReadOnlyFile) {
  CQtModalService real;
  // The service is a local object, so the previous one must be put back before this test returns.
  CModalService* previous = CModalService::Install(&real);
  CFileDialog dlg(false, {}, "locked.bin", kSaveFlags, "All Files (*.*)|*.*||");
  dlg.m_strInitialDir = dir.path().toStdString();
  QString startedIn, proposed, refusal;
  bool stayedOpen = false;
  ModalDriver driver({
      [&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd) return false;
        startedIn = fd->directory().absolutePath();
        proposed = fd->selectedFiles().value(0);
        // Queuing lets this step return before the dialog handles the accept, which opens the
        // message box the next step waits for. Calling by name also reaches accept although
        // QFileDialog declares it protected.
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);  // Enter on the proposed name
        return true;
      },
      [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return false;
        refusal = box->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        return true;
      },
      [&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd) return false;
        // Reached only if a file dialog is seen again after the message box, which shows that the
        // refusal did not close it.
        stayedOpen = true;
        // No file of this name exists, so there is nothing read-only and nothing to overwrite.
        fd->selectFile(QString::fromStdString(Path("fresh.bin")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
        return true;
      },
  });
  const int answer = dlg.DoModal();
  CModalService::Install(previous);
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(startedIn, dir.path());
  EXPECT_EQ(proposed.toStdString(), Path("locked.bin"));
  EXPECT_EQ(refusal.toStdString(), Path("locked.bin") + " is read-only.\nChoose another name.");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(dlg.GetPathName(), Path("fresh.bin"));
  EXPECT_EQ(CFileDialog::GetLastFolder(), dir.path().toStdString());
}

}  // namespace
