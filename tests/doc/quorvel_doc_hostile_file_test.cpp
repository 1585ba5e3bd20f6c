// Paths that do not name a regular file: a FIFO blocks an open (and a save) until its
// other end comes, a device has no position or length to read up to. Open, Load and
// Save refuse each at once with a message that says so, and a document that fails to
// open is not half open.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/file_exception.h"
#include "doc_fixture.h"
#include "support/memory_file.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(5);

// Should the code under test still wait on the FIFO after kPatience, this keeps opening
// the other end (both ends at once, which never waits) and closing it again: a waiting
// open then goes on and finds no data, so a fault fails the test instead of hanging it.
class CFifoRescuer {
 public:
  explicit CFifoRescuer(std::string path) : m_path(std::move(path)), m_thread([this] { Run(); }) {}
  ~CFifoRescuer() { Finish(); }

  // True when the code under test had to be let go.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bDone = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    return m_bRescued;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, kPatience, [this] { return m_bDone; })) return;
    m_bRescued = true;
    // Again and again: the code under test may open the FIFO more than once.
    do {
      const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    } while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_bDone; }));
  }

  std::string m_path;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_bDone = false;
  bool m_bRescued = false;
  std::thread m_thread;
};

class HostileFileTest : public DocTest {
 protected:
  std::string MakeFifo() {
    const std::string path = Path("pipe.bin");
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  static bool IsFifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }
  static std::string NotRegular(const std::string& path) {
    return path + " is not a regular file, so it cannot hold a picture.";
  }
};

TEST_F(HostileFileTest, OpeningAFifoIsRefusedAtOnce) {
  const std::string fifo = MakeFifo();
  CFifoRescuer rescuer(fifo);
  EXPECT_FALSE(doc.OnOpenDocument(fifo));
  EXPECT_FALSE(rescuer.Finish()) << "the open waited for the FIFO's other end";
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{NotRegular(fifo)});
  EXPECT_TRUE(doc.m_pictures.empty());
}

TEST_F(HostileFileTest, LoadingAFifoIsRefusedAndChangesNothing) {
  ASSERT_TRUE(doc.OnNewDocument());
  Grid().SetCell(1, 1, MakeCell(0x1F, 'Q'));
  const std::string fifo = MakeFifo();
  CFifoRescuer rescuer(fifo);
  const CFileResult loaded = doc.LoadPicture(fifo, CDocumentCore::Origin::kLoaded);
  EXPECT_FALSE(rescuer.Finish()) << "the load waited for the FIFO's other end";
  EXPECT_EQ(loaded.Cause(), CFileException::notRegularFile);
  EXPECT_EQ(loaded.Message(), NotRegular(fifo));
  EXPECT_EQ(Grid().GetCell(1, 1), MakeCell(0x1F, 'Q'));
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(HostileFileTest, SavingOverAFifoIsRefusedAndLeavesItAlone) {
  ASSERT_TRUE(doc.OnNewDocument());
  doc.SetModifiedFlag(true);
  const std::string fifo = MakeFifo();
  CFifoRescuer rescuer(fifo);
  EXPECT_FALSE(doc.OnSaveDocument(fifo));
  EXPECT_FALSE(rescuer.Finish()) << "the save waited for a reader";
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{NotRegular(fifo)});
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_TRUE(doc.IsModified());
}

// A device opens, but has no position to start a stream at (/dev/ptmx) or nothing a
// picture could be: the open fails with the file-error message and leaves no picture.
class HostileDeviceTest : public HostileFileTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileDeviceTest, OpeningADeviceFailsWithTheFileErrorMessage) {
  const std::string device = GetParam();
  if (::access(device.c_str(), R_OK) != 0) GTEST_SKIP() << "no readable " << device;
  EXPECT_FALSE(doc.OnOpenDocument(device));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{NotRegular(device)});
  EXPECT_TRUE(doc.m_pictures.empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, HostileDeviceTest,
                         ::testing::Values("/dev/ptmx", "/dev/zero", "/dev/null"));

// Whatever the file, one whose position cannot be read (as lseek on a terminal answers)
// loads nothing: not a document without a picture, not a marked copy of the old one.
class CFileWithoutPosition : public CMemoryFile {
 public:
  CFileWithoutPosition() : CMemoryFile({'A', 0x1F, 'B', 0x1F}) {}
  std::uint64_t GetPosition() const override { ThrowErrno(ESPIPE); }
};

TEST_F(HostileFileTest, AFileWithoutAPositionLoadsNothing) {
  {
    CFileWithoutPosition file;
    EXPECT_EQ(doc.LoadPicture(file, CDocumentCore::Origin::kOpened).Cause(), CFileException::badSeek);
    EXPECT_TRUE(doc.m_pictures.empty()) << "a document open without a picture";
  }
  ASSERT_TRUE(doc.OnNewDocument());
  Grid().SetCell(0, 0, MakeCell(0x1F, 'Q'));
  CFileWithoutPosition file;
  EXPECT_EQ(doc.LoadPicture(file, CDocumentCore::Origin::kLoaded).Cause(), CFileException::badSeek);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1F, 'Q'));
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
