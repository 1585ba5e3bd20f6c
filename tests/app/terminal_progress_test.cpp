// The progress line of long work on a terminal: written over itself and cleared at the
// end on a terminal, never on a pipe or a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/terminal_progress.h"

namespace {

std::string Drain(int fd) {
  std::string got;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

TEST(TerminalProgress, IsALineOnATerminalAndNothingElsewhere) {
  // A terminal of the test's own: what is written to its secondary side is read back from
  // the primary one.
  const int primary = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (primary < 0 || ::grantpt(primary) != 0 || ::unlockpt(primary) != 0) GTEST_SKIP() << "no pseudo-terminal here";
  const int secondary = ::open(::ptsname(primary), O_RDWR | O_NOCTTY);
  ASSERT_GE(secondary, 0);
  std::FILE* terminal = ::fdopen(secondary, "w");
  {
    CTerminalProgress progress(terminal, "frame");
    for (std::size_t i = 1; i <= 3; ++i) progress.Show(i, 3);
  }
  {
    // As the bytes of a file go: a share, and never a cancel.
    CTerminalProgress reading(terminal, "reading pic.ans");
    EXPECT_TRUE(reading.Continue(300, 300));
  }
  std::fclose(terminal);
  ::fcntl(primary, F_SETFL, O_NONBLOCK);
  const std::string shown = Drain(primary);
  ::close(primary);
  EXPECT_NE(shown.find("\rquorvel: frame 1 of 3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("quorvel: frame 3 of 3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("quorvel: reading pic.ans: 100 %"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K");

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  std::FILE* piped = ::fdopen(pipe[1], "w");
  {
    CTerminalProgress progress(piped, "frame");
    progress.Show(1, 1);
  }
  std::fclose(piped);
  EXPECT_EQ(Drain(pipe[0]), "");
  ::close(pipe[0]);
}

}  // namespace
