// Saving: the file written, the failures and their messages, and the old file that a
// failed save must leave as it was.

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "doc_fixture.h"

namespace {

TEST_F(DocTest, SavingAnUntouchedPictureWrites32000BytesAndClearsTheFlag) {
  doc.OnNewDocument();
  doc.SetModifiedFlag(true);
  ASSERT_TRUE(doc.OnSaveDocument(Path("new.bin")));
  const QByteArray bytes = Read(Path("new.bin"));
  ASSERT_EQ(bytes.size(), 32000);
  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(bytes[1], 7);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.bin"});
}

TEST_F(DocTest, SavedCellsOpenAgainAsTheyWere) {
  doc.OnNewDocument();
  Grid().SetCell(0, 0, MakeCell(0x1F, 'Q'));
  Grid().SetCell(79, 199, MakeCell(0x4E, 0xDB));
  ASSERT_TRUE(doc.OnSaveDocument(Path("round.bin")));
  CQuorvelDoc again;
  again.m_bAutoDelete = false;
  TheScreenMode().binaryWidth = 80;
  ASSERT_TRUE(again.OnOpenDocument(Path("round.bin")));
  EXPECT_EQ(again.GetPicture()->grid->GetCell(0, 0), MakeCell(0x1F, 'Q'));
  EXPECT_EQ(again.GetPicture()->grid->GetCell(79, 199), MakeCell(0x4E, 0xDB));
}

TEST_F(DocTest, AFolderThatDoesNotExistIsReportedWithThePath) {
  doc.OnNewDocument();
  doc.SetModifiedFlag(true);
  const std::string path = Path("no/such/folder/x.bin");
  EXPECT_FALSE(doc.OnSaveDocument(path));
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_NE(modal.MessageTexts()[0].find(path), std::string::npos) << modal.MessageTexts()[0];
  EXPECT_EQ(modal.GetShown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(doc.IsModified());
}

class OldFileTest : public DocTest {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    doc.SetModifiedFlag(true);
    Write(Path("keep.bin"), QByteArray(32000, 'G'));
  }
  void ExpectOldFileIntact() {
    EXPECT_EQ(Read(Path("keep.bin")), QByteArray(32000, 'G'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.bin"});
    EXPECT_TRUE(doc.IsModified());
  }
};

TEST_F(OldFileTest, AFormatThatCannotWriteLeavesTheOldFile) {
  delete doc.m_pictures.front();  // Save has no picture to write
  doc.m_pictures.clear();
  EXPECT_FALSE(doc.OnSaveDocument(Path("keep.bin")));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Failed to save document."});
  ExpectOldFileIntact();
}

TEST_F(OldFileTest, AWriteErrorHalfwayLeavesTheOldFile) {
  // Files may not grow past 10000 bytes for a moment: the third buffer fails.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 10000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL saved = doc.OnSaveDocument(Path("keep.bin"));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  ExpectOldFileIntact();
}

TEST_F(DocTest, SavingOverAFileKeepsItsPermissionsAndItsLink) {
  doc.OnNewDocument();
  Write(Path("real.bin"), "old");
  ASSERT_EQ(chmod(Path("real.bin").c_str(), 0640), 0);
  ASSERT_TRUE(QFile::link(QString::fromStdString(Path("real.bin")), QString::fromStdString(Path("link.bin"))));
  ASSERT_TRUE(doc.OnSaveDocument(Path("link.bin")));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("link.bin"))).isSymLink());
  EXPECT_EQ(Read(Path("real.bin")).size(), 32000);
  struct stat st {};
  ASSERT_EQ(stat(Path("real.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A file its owner may not write is not replaced behind its back by the rename. Root
// may write it, so there the save goes through and the file keeps its read-only mode.
TEST_F(DocTest, AReadOnlyFileIsRefusedOrKeepsItsMode) {
  doc.OnNewDocument();
  doc.SetModifiedFlag(true);
  Write(Path("locked.bin"), "old");
  ASSERT_EQ(chmod(Path("locked.bin").c_str(), 0400), 0);
  struct stat st {};
  if (geteuid() == 0) {
    ASSERT_TRUE(doc.OnSaveDocument(Path("locked.bin")));
    EXPECT_EQ(Read(Path("locked.bin")).size(), 32000);
  } else {
    EXPECT_FALSE(doc.OnSaveDocument(Path("locked.bin")));
    EXPECT_EQ(modal.MessageTexts(),
              std::vector<std::string>{"Access to " + Path("locked.bin") + " was denied."});
    EXPECT_EQ(Read(Path("locked.bin")), QByteArray("old"));
    EXPECT_TRUE(doc.IsModified());
  }
  ASSERT_EQ(stat(Path("locked.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0400u);
}

}  // namespace
