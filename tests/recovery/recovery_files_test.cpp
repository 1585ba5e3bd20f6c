// The copies of unsaved pictures on the disk: what a copy keeps of a picture, when a
// run's folder is offered (never while the editor that made it runs, after it was
// killed, to one start at a time), and what is left of copies discarded, moved, half
// written or half removed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/picture_file.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "recovery/recovery_copy.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_scan.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A picture of its own size, colour mode and description, with its last cell set.
struct Sample {
  Sample() : picture(mode, 123, 45) {
    picture.grid->SetCell(122, 44, MakeCell(0x9F, 'Q'));
    picture.iceColours = false;
    picture.ninePixelColumns = true;
    sauce.present = true;
    sauce.title = "Kept";
  }
  CScreenMode mode;
  CPicture picture;
  CSauceRecord sauce;
};

// Opens a run's folder under root and writes copies of the sample under these paths.
void WriteCopies(CRecoveryFolder& folder, const fs::path& root, const std::vector<std::string>& paths) {
  std::string error;
  ASSERT_TRUE(folder.Open(root.string(), error)) << error;
  Sample sample;
  for (const std::string& path : paths) {
    CRecoveryCopy copy(folder.NewCopyBase());
    const CFileResult written = copy.Write(sample.picture, sample.sauce, sample.mode, {path, "title"}, 1);
    ASSERT_TRUE(written.Ok()) << written.Message();
  }
}

// A run of the editor that wrote copies and was killed.
void RunKilledAfterWriting(const fs::path& root, const std::vector<std::string>& paths) {
  ASSERT_EQ(RunInChild([&] {
              CRecoveryFolder folder;
              WriteCopies(folder, root, paths);
              ::raise(SIGKILL);
            }),
            ChildEnd::kKilled);
}

std::vector<std::string> NamesOf(const CRecoveryScan& scan) {
  std::vector<std::string> names;
  for (const CRecoveryScan::Found& found : scan.Copies()) names.push_back(found.Name());
  std::sort(names.begin(), names.end());
  return names;
}

// What another start of the editor, in a process of its own, would offer: exits 0
// when it is exactly expected.
ChildEnd AnotherStartFinds(const fs::path& root, std::vector<std::string> expected) {
  return RunInChild([&] {
    CRecoveryScan scan;
    scan.Find(root.string());
    std::sort(expected.begin(), expected.end());
    ::_exit(NamesOf(scan) == expected ? 0 : 1);
  });
}

// Everything a save keeps comes back from a killed run's copy: size, cells, colour
// mode, description, and the path it had, even one with a line break.
TEST(RecoveryFiles, ACopyKeepsWhatASaveKeeps) {
  CTempDir dir;
  const std::string path = "/pictures/odd\nname.ans";
  RunKilledAfterWriting(dir.Root(), {path});
  CRecoveryScan scan;
  scan.Find(dir.Root().string());
  ASSERT_EQ(NamesOf(scan), std::vector<std::string>{path});
  const CRecoveryScan::Found& found = scan.Copies().front();
  EXPECT_EQ(found.WindowTitle(), "odd\nname.ans");
  EXPECT_GT(found.written, 0);
  CScreenMode mode;
  PictureFile read;
  const CFileResult result = CRecoveryScan::Read(found, mode, read);
  ASSERT_TRUE(result.Ok()) << result.Message();
  EXPECT_EQ(read.picture->grid->width, 123);
  EXPECT_EQ(read.picture->grid->height, 45);
  EXPECT_EQ(read.picture->grid->GetCell(122, 44), MakeCell(0x9F, 'Q'));
  EXPECT_FALSE(read.picture->iceColours);
  EXPECT_TRUE(read.picture->ninePixelColumns);
  EXPECT_EQ(read.sauce.title, "Kept");
}

// The copies of an editor that still runs are never offered, not even to a start in
// another process; a killed run's are, to one start at a time, and wait for the next
// start when that one lets go without deciding.
TEST(RecoveryFiles, OnlyTheCopiesOfRunsThatEndedAreOffered) {
  CTempDir dir;
  CRecoveryFolder running;
  WriteCopies(running, dir.Root(), {"/p/open.ans"});
  RunKilledAfterWriting(dir.Root(), {"/p/lost.ans", "/p/lost.xb"});
  EXPECT_EQ(AnotherStartFinds(dir.Root(), {"/p/lost.ans", "/p/lost.xb"}), ChildEnd::kExited);

  CRecoveryScan scan;
  scan.Find(dir.Root().string());
  EXPECT_EQ(NamesOf(scan), (std::vector<std::string>{"/p/lost.ans", "/p/lost.xb"}));
  EXPECT_EQ(AnotherStartFinds(dir.Root(), {}), ChildEnd::kExited) << "taken while this start decides";
  scan.Release();
  EXPECT_EQ(AnotherStartFinds(dir.Root(), {"/p/lost.ans", "/p/lost.xb"}), ChildEnd::kExited);

  // Once the running editor lets go of its folder (its copy kept, as a stop signal
  // leaves it), its copy is offered too.
  running.Leave();
  EXPECT_EQ(AnotherStartFinds(dir.Root(), {"/p/open.ans", "/p/lost.ans", "/p/lost.xb"}), ChildEnd::kExited);
}

// A copy discarded is gone; one moved into this run's folder is this run's (offered no
// more while it runs); a run's folder with nothing left goes when it is let go of, and
// so do a copy half written (its info without the picture) and one half removed (the
// picture without its info).
TEST(RecoveryFiles, WhatIsDecidedLeavesNothingBehind) {
  CTempDir dir;
  RunKilledAfterWriting(dir.Root(), {"/p/a.ans", "/p/b.ans", "/p/c.ans"});
  RunKilledAfterWriting(dir.Root(), {"/p/half.ans", "/p/gone.ans"});
  std::string halfMade, halfGone;
  {
    CRecoveryScan scan;
    scan.Find(dir.Root().string());
    for (const CRecoveryScan::Found& found : scan.Copies()) {
      if (found.Name() == "/p/half.ans") halfMade = found.base;
      if (found.Name() == "/p/gone.ans") halfGone = found.base;
    }
  }
  ASSERT_FALSE(halfMade.empty());
  ASSERT_FALSE(halfGone.empty());
  fs::remove(halfMade + CRecoveryCopy::kPictureExtension);
  fs::remove(halfGone + CRecoveryCopy::kInfoExtension);

  CRecoveryFolder mine;
  std::string error;
  ASSERT_TRUE(mine.Open(dir.Root().string(), error)) << error;
  CRecoveryScan scan;
  scan.Find(dir.Root().string());
  ASSERT_EQ(NamesOf(scan), (std::vector<std::string>{"/p/a.ans", "/p/b.ans", "/p/c.ans"}));
  const std::string moved = mine.NewCopyBase();
  for (const CRecoveryScan::Found& found : scan.Copies()) {
    if (found.Name() == "/p/a.ans") CRecoveryScan::Discard(found);
    if (found.Name() == "/p/b.ans") {
      EXPECT_TRUE(CRecoveryScan::MoveTo(found, moved));
    }
  }
  scan.Release();
  EXPECT_EQ(AnotherStartFinds(dir.Root(), {"/p/c.ans"}), ChildEnd::kExited);
  CRecoveryCopy::Info info;
  ASSERT_TRUE(CRecoveryCopy::ReadInfo(moved + CRecoveryCopy::kInfoExtension, info));
  EXPECT_EQ(info.path, "/p/b.ans");
  // Two folders left: this run's and the one that still holds c.ans.
  std::size_t folders = 0;
  for (const auto& entry : fs::directory_iterator(dir.Root())) folders += entry.is_directory() ? 1 : 0;
  EXPECT_EQ(folders, 2u);

  // This run's own copy removed, its folder goes at the end of the run.
  CRecoveryCopy copy(moved);
  copy.Adopt(info, 1);
  copy.Remove();
  const std::string mineFolder = mine.Path();
  mine.Leave();
  EXPECT_FALSE(fs::exists(mineFolder));
}

}  // namespace
