// A save killed at each point of its way, in a child process: whatever opens the file
// next finds the picture as it was before that save, is told so when the file had been
// cut short, and nothing of the save is left behind, beside the file or in the
// temporary folder. A later save clears up the same way, and a save still running is
// left alone.

#include "base/interrupted_save.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/file_saver.h"
#include "support/killed_child.h"
#include "support/read_whole_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Stage = CFileSaver::Stage;

constexpr uid_t kNobody = 65534;

std::vector<unsigned char> Bytes(char fill, std::size_t size) { return std::vector<unsigned char>(size, fill); }
// Large enough that the data go out in several writes.
const std::vector<unsigned char> kOld = Bytes('O', 300000);
const std::vector<unsigned char> kNew = Bytes('N', 400000);

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// The stage at which the child kills itself; none: half-way through writing the data.
std::optional<Stage> g_killAt;
void KillAt(Stage stage) {
  if (g_killAt == stage) ::raise(SIGKILL);
}

// Saves kNew over path, killed where g_killAt says; exits 0 only when never killed.
void SaveAndDie(const std::string& path, bool asNobody) {
  if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
  CFileSaver::s_pfnAtStage = KillAt;
  CFileSaver saver(path);
  if (!saver.Open(nullptr)) ::_exit(4);
  CFile& file = saver.GetFile();
  const unsigned half = static_cast<unsigned>(kNew.size() / 2);
  file.Write(kNew.data(), half);
  if (!g_killAt) ::raise(SIGKILL);
  file.Write(kNew.data() + half, static_cast<unsigned>(kNew.size()) - half);
  file.Close();
  if (!saver.Commit(nullptr)) ::_exit(5);
}

enum class Way {
  kRename,          // a plain file: a temporary file renamed over it
  kHardLink,        // written in place, the backup beside it
  kReadOnlyFolder,  // written in place, the backup in the temporary folder
};

struct KillCase {
  const char* name;
  Way way;
  std::optional<Stage> stage;
  bool cutShort;  // the target had been touched, so the recovery says so
};

class InterruptedSave : public ::testing::TestWithParam<KillCase> {
 protected:
  void SetUp() override {
    path = dir.Write("picture.bin", kOld);
    names = {"picture.bin"};
    const Way way = GetParam().way;
    if (way == Way::kHardLink) {
      ASSERT_EQ(::link(path.c_str(), dir.Path("other.bin").c_str()), 0);
      names.insert(names.begin(), "other.bin");
    }
    if (way == Way::kReadOnlyFolder) {
      // Root writes into any folder; a user who may write the file but not the folder
      // is needed for this way.
      if (::geteuid() != 0) GTEST_SKIP() << "a folder closed to the saver needs root to set up";
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chmod(dir.Root().c_str(), 0755), 0);
    }
    before = StatOf(path);
  }

  // Nothing of the save remains: only the picture's own names, no backup or its staging
  // in the temporary folder.
  void ExpectNothingLeft() {
    EXPECT_EQ(NamesIn(dir.Root()), names);
    const std::string inTemp = CInterruptedSave::BackupInTemp(before.st_dev, before.st_ino);
    EXPECT_FALSE(fs::exists(inTemp)) << inTemp;
    EXPECT_FALSE(fs::exists(CInterruptedSave::Staging(inTemp)));
  }

  CTempDir dir;
  std::string path;
  std::vector<std::string> names;
  struct stat before {};
};

TEST_P(InterruptedSave, TheNextOpenFindsThePictureAsItWas) {
  const KillCase& c = GetParam();
  g_killAt = c.stage;
  const bool asNobody = c.way == Way::kReadOnlyFolder;
  ASSERT_EQ(RunInChild([&] { SaveAndDie(path, asNobody); }), ChildEnd::kKilled);

  const std::string said = CInterruptedSave::Recover(path);
  EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), kOld);
  if (c.cutShort) {
    EXPECT_EQ(said, "The last save of " + path +
                        " was interrupted; the picture as it was before that save has been put back.");
  } else {
    EXPECT_EQ(said, "");
  }
  ExpectNothingLeft();
  if (c.way != Way::kRename) {
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  EXPECT_EQ(CInterruptedSave::Recover(path), "") << "put right once";
}

INSTANTIATE_TEST_SUITE_P(
    Kills, InterruptedSave,
    ::testing::Values(
        KillCase{"RenameTemporaryMade", Way::kRename, Stage::kTemporaryMade, false},
        KillCase{"RenameHalfWritten", Way::kRename, std::nullopt, false},
        KillCase{"RenameBeforeTheRename", Way::kRename, Stage::kCommitting, false},
        KillCase{"HardLinkBackupNotYetNamed", Way::kHardLink, Stage::kBackupCopied, false},
        KillCase{"HardLinkBackupMade", Way::kHardLink, Stage::kBackupMade, true},
        KillCase{"HardLinkTargetEmptied", Way::kHardLink, Stage::kTargetOpened, true},
        KillCase{"HardLinkHalfWritten", Way::kHardLink, std::nullopt, true},
        KillCase{"HardLinkWrittenBackupKept", Way::kHardLink, Stage::kCommitting, true},
        KillCase{"ReadOnlyFolderBackupNotYetNamed", Way::kReadOnlyFolder, Stage::kBackupCopied, false},
        KillCase{"ReadOnlyFolderBackupMade", Way::kReadOnlyFolder, Stage::kBackupMade, true},
        KillCase{"ReadOnlyFolderHalfWritten", Way::kReadOnlyFolder, std::nullopt, true},
        KillCase{"ReadOnlyFolderWrittenBackupKept", Way::kReadOnlyFolder, Stage::kCommitting, true}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A save after a killed one clears up too, and writes its own picture: after a temporary
// file left beside a plain file, and after a backup left beside a hard-linked one.
TEST(InterruptedSaveTest, TheNextSavePutsThingsRightFirst) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "hard link" : "plain file");
    CTempDir dir;
    const std::string path = dir.Write("picture.bin", kOld);
    std::vector<std::string> names{"picture.bin"};
    if (linked) {
      ASSERT_EQ(::link(path.c_str(), dir.Path("other.bin").c_str()), 0);
      names.insert(names.begin(), "other.bin");
    }
    g_killAt = linked ? std::nullopt : std::optional<Stage>(Stage::kCommitting);
    ASSERT_EQ(RunInChild([&] { SaveAndDie(path, false); }), ChildEnd::kKilled);
    ASSERT_NE(NamesIn(dir.Root()), names) << "the killed save left something";

    CFileSaver saver(path);
    ASSERT_TRUE(saver.Open(nullptr));
    saver.GetFile().Write("newer", 5);
    saver.GetFile().Close();
    ASSERT_TRUE(saver.Commit(nullptr));
    EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), (std::vector<unsigned char>{'n', 'e', 'w', 'e', 'r'}));
    EXPECT_EQ(NamesIn(dir.Root()), names);
  }
}

// A save of a new file killed before its rename leaves nothing for the next save of it.
TEST(InterruptedSaveTest, ANewFilesTemporaryFileGoesToo) {
  CTempDir dir;
  const std::string path = dir.Path("new.bin");
  g_killAt = Stage::kCommitting;
  ASSERT_EQ(RunInChild([&] { SaveAndDie(path, false); }), ChildEnd::kKilled);
  ASSERT_EQ(NamesIn(dir.Root()).size(), 1u);
  EXPECT_EQ(CInterruptedSave::Recover(path), "");
  EXPECT_TRUE(NamesIn(dir.Root()).empty());
}

// Anyone may put a file of a backup's name into a shared temporary folder: one that no
// save of the picture can have made (another user's, or writable by others) is not
// written into the picture.
TEST(InterruptedSaveTest, ABackupNoSaveCanHaveMadeIsIgnored) {
  CTempDir dir;
  const std::string path = dir.Write("picture.bin", kOld);
  const struct stat st = StatOf(path);
  const std::string planted = CInterruptedSave::BackupInTemp(st.st_dev, st.st_ino);
  for (const bool otherOwner : {false, true}) {
    if (otherOwner && ::geteuid() != 0) continue;  // giving a file away needs root
    {
      std::ofstream out(planted, std::ios::binary);
      out << "planted";
    }
    ASSERT_EQ(::chmod(planted.c_str(), otherOwner ? 0600 : 0622), 0);
    if (otherOwner) {
      ASSERT_EQ(::chown(planted.c_str(), 4242, 4242), 0);
    }
    EXPECT_EQ(CInterruptedSave::Recover(path), "");
    EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), kOld);
    ::unlink(planted.c_str());
  }
}

// A save in place killed where the hard link makes it write the target itself; the
// backup it left beside the picture.
std::string KillSaveInPlace(const CTempDir& dir, const std::string& path, std::optional<Stage> stage) {
  EXPECT_EQ(::link(path.c_str(), dir.Path("other.bin").c_str()), 0);
  const std::string backup = CInterruptedSave::BackupBeside(path, StatOf(path).st_ino);
  g_killAt = stage;
  EXPECT_EQ(RunInChild([&] { SaveAndDie(path, false); }), ChildEnd::kKilled);
  EXPECT_TRUE(fs::exists(backup));
  return backup;
}

// Only a picture the dead save may have cut short is put back: not one it had written
// whole onto the disk, nor one written over since by something else (the file then is
// what it is, and the stale backup goes).
TEST(InterruptedSaveTest, AWholePictureIsLeftAsItIs) {
  {
    SCOPED_TRACE("the save's own, on the disk");
    CTempDir dir;
    const std::string path = dir.Write("picture.bin", kOld);
    KillSaveInPlace(dir, path, Stage::kWhole);
    EXPECT_EQ(CInterruptedSave::Recover(path), "");
    EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), kNew);
    EXPECT_EQ(NamesIn(dir.Root()), (std::vector<std::string>{"other.bin", "picture.bin"}));
  }
  {
    SCOPED_TRACE("written since");
    CTempDir dir;
    const std::string path = dir.Write("picture.bin", kOld);
    const std::string backup = KillSaveInPlace(dir, path, std::nullopt);
    // Put right by hand an hour after the save died, in place.
    const struct timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, backup.c_str(), hourAgo, 0), 0);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << "by hand";
    }
    EXPECT_EQ(CInterruptedSave::Recover(path),
              "The last save of " + path + " was interrupted, but the file has been written since; it is read as it is.");
    EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), (std::vector<unsigned char>{'b', 'y', ' ', 'h', 'a', 'n', 'd'}));
    EXPECT_EQ(NamesIn(dir.Root()), (std::vector<std::string>{"other.bin", "picture.bin"}));
  }
}

// A backup in the shared temporary folder is named by device and inode only; a later
// file that reuses the inode of a picture whose save died is not given that picture.
TEST(InterruptedSaveTest, ABackupMadeForAnotherFileIsNotPutBack) {
  CTempDir dir;
  const std::string first = dir.Write("first.bin", kOld);
  const std::string backup = KillSaveInPlace(dir, first, std::nullopt);
  const std::string later = dir.Write("later.bin", kNew);
  const struct stat st = StatOf(later);
  // As if later.bin had the inode first.bin had.
  const std::string stale = CInterruptedSave::BackupInTemp(st.st_dev, st.st_ino);
  ASSERT_EQ(std::rename(backup.c_str(), stale.c_str()), 0);
  EXPECT_EQ(CInterruptedSave::Recover(later), "");
  EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(later), kNew);
  EXPECT_TRUE(fs::exists(stale)) << "not this file's to remove";
  ::unlink(stale.c_str());
}

// Root may remove anything, but files of the scheme that belong to neither root nor the
// picture's owner are another user's: they stay, beside the picture and in the
// temporary folder.
TEST(InterruptedSaveTest, RootLeavesOtherUsersFilesAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of another user need root to set up";
  CTempDir dir;
  const std::string path = dir.Write("picture.bin", kOld);
  const struct stat st = StatOf(path);
  const std::string beside = dir.Path(".picture.bin.quorvel-save-AbCdEf");
  const std::string staging = CInterruptedSave::Staging(CInterruptedSave::BackupInTemp(st.st_dev, st.st_ino));
  for (const std::string& planted : {beside, staging}) {
    { std::ofstream out(planted, std::ios::binary); }
    ASSERT_EQ(::chown(planted.c_str(), 4242, 4242), 0);
  }
  EXPECT_EQ(CInterruptedSave::Recover(path), "");
  EXPECT_TRUE(fs::exists(beside));
  EXPECT_TRUE(fs::exists(staging));
  // Nor does a save of root's take over the name another user's file has.
  EXPECT_EQ(CInterruptedSave::CreateLockedAt(staging), -1);
  EXPECT_TRUE(fs::exists(staging));
  ::unlink(staging.c_str());
}

// While a save runs, its files are its own: an open in the meantime puts nothing back.
TEST(InterruptedSaveTest, ASaveStillRunningIsLeftAlone) {
  CTempDir dir;
  const std::string path = dir.Write("picture.bin", kOld);
  ASSERT_EQ(::link(path.c_str(), dir.Path("other.bin").c_str()), 0);
  CFileSaver saver(path);
  ASSERT_TRUE(saver.Open(nullptr));
  saver.GetFile().Write(kNew.data(), 1000);
  EXPECT_EQ(CInterruptedSave::Recover(path), "");
  EXPECT_TRUE(fs::exists(saver.GetBackupPath()));
  saver.GetFile().Write(kNew.data() + 1000, static_cast<unsigned>(kNew.size()) - 1000);
  saver.GetFile().Close();
  ASSERT_TRUE(saver.Commit(nullptr));
  EXPECT_EQ(ReadWholeFile<std::vector<unsigned char>>(path), kNew);
  EXPECT_EQ(NamesIn(dir.Root()), (std::vector<std::string>{"other.bin", "picture.bin"}));
}

}  // namespace
