// The whole-file read puts right a save that was killed half-way before it reads, and
// says so with the picture it gives.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/file_saver.h"
#include "core/picture_file.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"

namespace {

TEST(InterruptedReadTest, APictureCutShortBySaveKilledIsReadAsItWas) {
  CTempDir dir;
  // Four cells of a picture two wide; a second name makes the save write in place.
  const std::string path = dir.Write("picture.bin", {'A', 0x1F, 'B', 0x2E, 'C', 0x3D, 'D', 0x4C});
  ASSERT_EQ(::link(path.c_str(), dir.Path("other.bin").c_str()), 0);
  ASSERT_EQ(RunInChild([&] {
              CFileSaver saver(path);
              if (!saver.Open(nullptr)) ::_exit(3);
              saver.GetFile().Write("xy", 2);
              ::raise(SIGKILL);
            }),
            ChildEnd::kKilled);

  CScreenMode mode;
  mode.binaryWidth = 2;
  PictureFile read;
  const CFileResult result = ReadPictureFile(path, nullptr, mode, read);
  ASSERT_TRUE(result.Ok()) << result.Message();
  ASSERT_EQ(read.picture->grid->height, 2);
  EXPECT_EQ(read.picture->grid->GetCell(1, 1), MakeCell(0x4C, 'D'));
  EXPECT_EQ(read.note, "The last save of " + path +
                           " was interrupted; the picture as it was before that save has been put back.");
}

}  // namespace
