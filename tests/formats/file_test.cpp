/*
 * Checks how file errors become causes and readable messages, and how CFile behaves on real files.
 * Two tables cover the translation without opening a file: an errno value gives a cause, and a
 * cause with a path gives a sentence. The remaining tests work in a temporary folder and provoke
 * real failures, so they also show that the system's errors reach the caller as those causes. Open
 * reports a failure by returning 0 and filling in the exception passed to it, while the later
 * operations throw, which is why the tests check the two in different ways.
 */
#include "base/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/file_exception.h"
#include "support/temp_dir.h"

namespace {

struct ErrnoCase {
  int osError;
  int cause;
};

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, GivesTheDocumentsCause) {
  EXPECT_EQ(CFileException::CauseFromErrno(GetParam().osError), GetParam().cause)
      << std::strerror(GetParam().osError);
}

// Several errno values share one cause: ENOSPC, EDQUOT and EFBIG all read as diskFull. The last
// two rows, EINVAL and EAGAIN, pin the fallback to genericException.
INSTANTIATE_TEST_SUITE_P(
    Files, ErrnoMapping,
    ::testing::Values(ErrnoCase{ENOENT, CFileException::fileNotFound},
                      ErrnoCase{EACCES, CFileException::accessDenied},
                      ErrnoCase{EPERM, CFileException::accessDenied},
                      ErrnoCase{EROFS, CFileException::readOnlyFileSystem},
                      ErrnoCase{EISDIR, CFileException::isFolder},
                      ErrnoCase{ENOTDIR, CFileException::badPath},
                      ErrnoCase{ENAMETOOLONG, CFileException::badPath},
                      ErrnoCase{ELOOP, CFileException::badPath},
                      ErrnoCase{EMFILE, CFileException::tooManyOpenFiles},
                      ErrnoCase{ENFILE, CFileException::tooManyOpenFiles},
                      ErrnoCase{EBADF, CFileException::invalidFile},
                      ErrnoCase{ENOSPC, CFileException::diskFull},
                      ErrnoCase{EDQUOT, CFileException::diskFull},
                      ErrnoCase{EFBIG, CFileException::diskFull},
                      ErrnoCase{EIO, CFileException::hardIO},
                      ErrnoCase{ESPIPE, CFileException::badSeek},
                      ErrnoCase{EINVAL, CFileException::genericException},
                      ErrnoCase{EAGAIN, CFileException::genericException}));

// The causes are written as plain numbers, so renumbering the constants in CFileException breaks
// these rows even when every name still matches. An empty path is worded as "an unnamed file".
struct MessageCase {
  int cause;
  const char* path;
  const char* message;
};

class FileErrorMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FileErrorMessages, NameThePath) {
  EXPECT_EQ(FileErrorMessage(GetParam().cause, GetParam().path), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileErrorMessages,
    ::testing::Values(
        MessageCase{0, "/tmp/a.bin", "No error occurred."},
        MessageCase{2, "/tmp/a.bin", "/tmp/a.bin was not found."},
        MessageCase{2, "", "an unnamed file was not found."},
        MessageCase{5, "/tmp/a.bin", "Access to /tmp/a.bin was denied."},
        MessageCase{9, "/tmp/a.bin", "Seek failed on /tmp/a.bin"},
        MessageCase{13, "", "Disk full while accessing an unnamed file."},
        MessageCase{14, "x", "An attempt was made to access x past its end."},
        MessageCase{16, "/m/a.xb", "/m/a.xb is on a read-only file system."},
        MessageCase{17, "/tmp", "/tmp is a folder, not a picture file."},
        // A cause outside the table reads as the generic error.
        MessageCase{99, "x", "An unknown error occurred while accessing x."},
        // The path is put in once, never expanded itself.
        MessageCase{2, "/tmp/%1.bin", "/tmp/%1.bin was not found."}));

// GoogleTest builds a new fixture object for each test, so no test shares its CTempDir object with
// another.
class FileTest : public ::testing::Test {
 protected:
  CTempDir dir;
};

TEST_F(FileTest, WritesReadsSeeksAndMeasures) {
  const std::string path = dir.Path("a.bin");
  {
    CFile file;
    ASSERT_EQ(file.Open(path, CFile::modeWrite | CFile::modeCreate), 1);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetLength(), 11u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
  }
  CFile file;
  ASSERT_EQ(file.Open(path, CFile::modeRead), 1);
  EXPECT_EQ(file.GetFilePath(), path);
  char buffer[32] = {};
  EXPECT_EQ(file.Read(buffer, 5), 5u);
  // Read adds no terminator. The comparison as a C string works because the buffer began as zeros
  // and only five bytes were filled.
  EXPECT_STREQ(buffer, "hello");
  EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);  // short only at the end
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  // The file is 11 bytes long, so three back from the end is 8, and one on from there is 9.
  EXPECT_EQ(file.Seek(-3, CFile::end), 8u);
  EXPECT_EQ(file.Seek(1, CFile::current), 9u);
}

TEST_F(FileTest, CreateTruncatesAnExistingFile) {
  const std::string path = dir.Path("t.bin");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before CFile opens it.
  std::ofstream(path) << "old content";
  CFile file;
  ASSERT_EQ(file.Open(path, CFile::modeWrite | CFile::modeCreate), 1);
  EXPECT_EQ(file.GetLength(), 0u);
}

struct OpenFailure {
  const char* name;
  // A function instead of a string, because the path depends on the fixture's folder. Lambdas
  // without captures convert to this pointer type.
  std::string (*path)(const CTempDir&);
  unsigned flags;
  int cause;
};

TEST_F(FileTest, OpenFailuresGiveTheirCause) {
  // A regular file, used below as if it were a folder so that the path cannot be resolved.
  std::ofstream(dir.Path("plain")) << "x";
  const std::vector<OpenFailure> cases = {
      {"missing file", [](const CTempDir& d) { return d.Path("missing.bin"); }, CFile::modeRead,
       CFileException::fileNotFound},
      {"a folder", [](const CTempDir& d) { return d.Root().string(); }, CFile::modeRead,
       CFileException::isFolder},
      {"through a file", [](const CTempDir& d) { return d.Path("plain") + "/x"; },
       CFile::modeRead, CFileException::badPath},
      {"name too long", [](const CTempDir& d) { return d.Path(std::string(300, 'n')); },
       CFile::modeWrite | CFile::modeCreate, CFileException::badPath},
  };
  for (const auto& c : cases) {
    // A new file and exception for each case, so a cause left by one failure cannot satisfy the
    // next.
    CFile file;
    CFileException error;
    const std::string path = c.path(dir);
    EXPECT_EQ(file.Open(path, c.flags, &error), 0) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_strFileName, path) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
}

// Fills in the cause of what op throws, or none when it throws nothing.
template <typename Op>
int CauseThrownBy(Op op) {
  try {
    op();
  } catch (const CFileException& e) {
    // Only CFileException is turned into a cause. Anything else thrown passes through and fails
    // the test.
    return e.m_cause;
  }
  return CFileException::none;
}

TEST_F(FileTest, FailedOperationsThrowTheirCause) {
  const std::string path = dir.Path("r.bin");
  std::ofstream(path) << "abc";
  CFile file;
  ASSERT_EQ(file.Open(path, CFile::modeRead), 1);
  EXPECT_EQ(CauseThrownBy([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
  // The file holds 3 bytes, so this asks for position -7.
  EXPECT_EQ(CauseThrownBy([&] { file.Seek(-10, CFile::end); }), CFileException::badSeek);
  // The file is open for reading only, and the refused write gives the same cause as using a file
  // that was never opened, as below.
  EXPECT_EQ(CauseThrownBy([&] { file.Write("x", 1); }), CFileException::invalidFile);

  CFile closed;
  char b;
  EXPECT_EQ(CauseThrownBy([&] { closed.Read(&b, 1); }), CFileException::invalidFile);
  EXPECT_EQ(CauseThrownBy([&] { closed.GetLength(); }), CFileException::invalidFile);
}

TEST_F(FileTest, AFullDeviceReportsDiskFull) {
  // On Linux this device accepts an open but fails writes with ENOSPC. Systems without it, or
  // where it is not writable, skip the test.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  CFile file;
  ASSERT_EQ(file.Open("/dev/full", CFile::modeWrite), 1);
  std::vector<char> bytes(100, 'x');
  // Only Write is wrapped, so the error has to surface in that call and not later at Close.
  EXPECT_EQ(CauseThrownBy([&] { file.Write(bytes.data(), 100); }), CFileException::diskFull);
}

}  // namespace
