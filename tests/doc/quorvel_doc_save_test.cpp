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

struct FileId {
  ino_t inode;
  nlink_t links;
  uid_t owner;
  gid_t group;
  mode_t mode;
};

FileId IdOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode & 07777};
}

// A rename would leave the other name with the old picture: the shared file is written.
TEST_F(DocTest, SavingOverAHardLinkWritesTheFileBothNamesShare) {
  doc.OnNewDocument();
  Write(Path("one.bin"), "old");
  ASSERT_EQ(chmod(Path("one.bin").c_str(), 0604), 0);
  ASSERT_EQ(link(Path("one.bin").c_str(), Path("two.bin").c_str()), 0);
  const FileId before = IdOf(Path("one.bin"));
  ASSERT_TRUE(doc.OnSaveDocument(Path("one.bin")));
  EXPECT_EQ(Read(Path("two.bin")).size(), 32000);
  const FileId after = IdOf(Path("one.bin"));
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.links, 2u);
  EXPECT_EQ(after.mode, 0604u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"one.bin", "two.bin"}));
}

// Written in place, the old contents come back from the backup when the write fails.
TEST_F(OldFileTest, AWriteErrorInPlaceBringsTheOldFileBack) {
  Write(Path("keep.bin"), QByteArray(5000, 'G'));  // small enough to copy under the limit
  ASSERT_EQ(link(Path("keep.bin").c_str(), Path("other.bin").c_str()), 0);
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
  EXPECT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_EQ(Read(Path("other.bin")), QByteArray(5000, 'G'));
  EXPECT_EQ(IdOf(Path("keep.bin")).links, 2u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"keep.bin", "other.bin"}));
  EXPECT_TRUE(doc.IsModified());
}

// Runs as another user for a while (root only), as someone saving a shared file would.
class AsUser {
 public:
  AsUser(uid_t uid, gid_t gid) {
    ok_ = setegid(gid) == 0 && seteuid(uid) == 0;
  }
  ~AsUser() {
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

constexpr uid_t kOtherOwner = 4242;
constexpr uid_t kSaver = 65534;

// The saved file keeps who owns it. As root the new file can be given the old owner;
// a user who may write a file but not give it away writes it in place instead.
TEST_F(DocTest, SavingOverAFileOfAnotherOwnerKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "files of another owner need root";
  doc.OnNewDocument();
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
  for (const char* name : {"root_saves.bin", "user_saves.bin"}) {
    Write(Path(name), "old");
    ASSERT_EQ(chown(Path(name).c_str(), kOtherOwner, kOtherOwner), 0);
    ASSERT_EQ(chmod(Path(name).c_str(), 0666), 0);
  }

  ASSERT_TRUE(doc.OnSaveDocument(Path("root_saves.bin")));
  FileId id = IdOf(Path("root_saves.bin"));
  EXPECT_EQ(id.owner, kOtherOwner);
  EXPECT_EQ(id.group, kOtherOwner);
  EXPECT_EQ(id.mode, 0666u);

  const ino_t inode = IdOf(Path("user_saves.bin")).inode;
  {
    AsUser user(kSaver, kSaver);
    ASSERT_TRUE(user.ok());
    EXPECT_TRUE(doc.OnSaveDocument(Path("user_saves.bin")));
  }
  id = IdOf(Path("user_saves.bin"));
  EXPECT_EQ(id.inode, inode);
  EXPECT_EQ(id.owner, kOtherOwner);
  EXPECT_EQ(id.group, kOtherOwner);
  EXPECT_EQ(Read(Path("user_saves.bin")).size(), 32000);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"root_saves.bin", "user_saves.bin"}));
  EXPECT_TRUE(modal.MessageTexts().empty());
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

// Long work shows how far it has come, and Cancel stops it: a cancelled open opens
// nothing, a cancelled load leaves the picture, a cancelled save keeps the previous file;
// none of them shows an error box.
TEST_F(DocTest, CancelledReadingAndSavingLeaveEverythingAsItWas) {
  CQuorvelDoc doc;
  doc.m_bAutoDelete = false;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.GetPicture()->grid->SetCell(0, 0, MakeCell(0x1E, 'A'));
  const std::string path = Path("kept.xb");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const QByteArray before = Read(path);
  EXPECT_EQ(modal.ProgressTexts().back(), "Saving " + path + "...");

  doc.GetPicture()->grid->SetCell(0, 0, MakeCell(0x1E, 'B'));
  doc.SetModifiedFlag(true);
  modal.CancelProgressAfter(0);
  EXPECT_FALSE(doc.OnSaveDocument(path));
  EXPECT_EQ(Read(path), before);
  EXPECT_TRUE(doc.IsModified());

  CQuorvelDoc opening;
  opening.m_bAutoDelete = false;
  modal.CancelProgressAfter(0);
  EXPECT_FALSE(opening.OnOpenDocument(path));
  EXPECT_EQ(modal.ProgressTexts().back(), "Reading " + path + "...");

  modal.CancelProgressAfter(0);
  const CFileResult loaded = doc.LoadPicture(path, CDocumentCore::Origin::kLoaded);
  EXPECT_EQ(loaded.Cause(), CFileException::cancelled);
  EXPECT_EQ(doc.GetPicture()->grid->GetCell(0, 0), MakeCell(0x1E, 'B'));
  EXPECT_TRUE(modal.MessageTexts().empty()) << ::testing::PrintToString(modal.MessageTexts());
}
