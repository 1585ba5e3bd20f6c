// The whole-file path: what reaches the one place that tells the user is the file's own
// cause and name, or a refusal that names the file; nothing half-read is handed on.

#include "core/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "formats/binary_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"
#include "support/scripted_width_prompt.h"
#include "support/temp_dir.h"

namespace {

class CNamedMemoryFile : public CMemoryFile {
 public:
  CNamedMemoryFile(const std::string& name, std::vector<std::uint8_t> bytes) : CMemoryFile(std::move(bytes)) {
    m_strFileName = name;
  }
};

// An image named like a picture is refused before the width question, and the
// message names the file and what it looks like.
TEST(PictureFile, AnImageIsRefusedBeforeAnyWidthQuestion) {
  CNamedMemoryFile file("/pics/photo.bin", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13});
  CScriptedWidthPrompt prompt;
  CScreenMode mode;
  PictureFile out;
  const CFileResult result = ReadPicture(file, &prompt, mode, out);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Message(), "/pics/photo.bin looks like a PNG image, not a text-mode picture; it was not loaded.");
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_FALSE(out.picture);
}

// A real binary file keeps its question; Cancel keeps the last width and still loads.
TEST(PictureFile, ABinaryFileStillAsksAndCancelKeepsTheLastWidth) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 12; ++i) bytes.insert(bytes.end(), {'x', 7});
  CScreenMode mode;
  CScriptedWidthPrompt prompt;
  prompt.answers = {{true, 4, false}, {false, 0, false}};
  for (int load = 0; load < 2; ++load) {
    CNamedMemoryFile file("cells.bin", bytes);
    PictureFile out;
    ASSERT_TRUE(ReadPicture(file, &prompt, mode, out).Ok());
    EXPECT_EQ(out.picture->grid->width, 4);
    EXPECT_EQ(out.picture->grid->height, 3);
  }
  EXPECT_EQ(prompt.asked.size(), 2u);
}

// A read that fails part way is the file's error, not a picture cut short.
TEST(PictureFile, AReadErrorPartWayLoadsNothingAndSaysWhy) {
  CNamedMemoryFile file("/pics/big.bin", std::vector<std::uint8_t>(2000000, 'a'));
  file.failReadAt = 6;  // the first reads look at the head and for SAUCE
  CScreenMode mode;
  mode.binaryWidth = 80;
  PictureFile out;
  const CFileResult result = ReadPicture(file, nullptr, mode, out);
  EXPECT_EQ(result.Cause(), CFileException::hardIO);
  EXPECT_EQ(result.Message(), "A hardware I/O error was reported while accessing /pics/big.bin.");
  EXPECT_FALSE(out.picture);
}

// A full buffer the file refuses fails the save with the file's cause, which the old
// stream dropped for "could not be written".
TEST(PictureFile, AFailedWriteKeepsItsCauseInTheFormat) {
  CScreenMode mode;
  CPicture picture(mode, 80, 200);
  std::vector<CPicture*> pictures{&picture};
  CBinaryFormat format(nullptr);
  CMemoryFile file;
  file.failWriteAt = 1;
  EXPECT_EQ(format.Save(file, pictures, mode), 0);
  EXPECT_EQ(format.fileError.m_cause, CFileException::diskFull);
}

TEST(PictureFile, FoldersAndMissingFoldersAreNamedAsSuch) {
  CTempDir dir;
  CScreenMode mode;
  PictureFile out;
  const std::string folder = dir.Root().string();
  EXPECT_EQ(ReadPictureFile(folder, nullptr, mode, out).Message(), folder + " is a folder, not a picture file.");
  CPicture picture(mode, 2, 2);
  EXPECT_EQ(WritePictureFile(folder, picture, {}, mode).Cause(), CFileException::isFolder);

  EXPECT_TRUE(CheckWritable(dir.Path("new.xb")).Ok());
  EXPECT_EQ(CheckWritable(folder).Cause(), CFileException::isFolder);
  EXPECT_EQ(CheckWritable(dir.Path("gone/new.xb")).Message(), dir.Path("gone") + " was not found.");
  EXPECT_EQ(CheckWritable("/dev/null").Cause(), CFileException::notRegularFile);
}

}  // namespace
