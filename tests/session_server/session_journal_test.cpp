// The journal of a served file, through the session's server as both kinds of server
// run it: every change in it at once, begun anew with each save, played back by the next
// server when the file lacks what it holds, held by one server at a time, and what fails
// while it is written told at once while the session goes on.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_encoder.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"
#include "session_server/session_journal.h"
#include "session_server/session_server.h"
#include "support/loopback_peer.h"
#include "support/same_cells.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Cells(CellRect rect, cell value) {
  Bytes out;
  CRecordEncoder::AppendCells(out, rect, [value](int, int) { return value; });
  return out;
}

SessionServerSettings WithJournal(const std::string& journal, const std::string& of) {
  SessionServerSettings settings;
  settings.address = "127.0.0.1";
  settings.journal = journal;
  settings.journalOf = of;
  return settings;
}

// The journal as a player reads it: null while it is not a whole record.
std::unique_ptr<CSessionRecordReader> Read(const std::string& path) {
  auto reader = std::make_unique<CSessionRecordReader>();
  if (!reader->ReadFile(path)) return nullptr;
  return reader;
}

// Waits until the journal holds count entries, the last of them at place.
bool WaitForEntries(const std::string& path, std::size_t count, std::uint64_t place) {
  return PumpUntil([&] {
    const auto reader = Read(path);
    return reader && reader->Entries().size() == count && reader->Entries().back().place == place;
  });
}

std::unique_ptr<CRowCellGrid> Copy(CSessionServer& server) {
  auto grid = std::make_unique<CRowCellGrid>(0, 0);
  server.Listening().Hub().CopyPicture(*grid);
  return grid;
}

// Files grow no larger than limit while it lives: writes past it fail (EFBIG) as on a
// full disk, without the signal that would end the test.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit() { Lift(); }
  void Lift() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::signal(SIGXFSZ, m_oldSignal);
  }

 private:
  rlimit m_old{};
  sighandler_t m_oldSignal = SIG_DFL;
};

TEST(SessionJournal, HoldsEveryChangeAtOnceAndBeginsAnewWithEachSave) {
  CTempDir dir;
  CPicture picture(TheScreenMode(), 4, 3);
  const std::string journal = CSessionJournal::BesideFile(dir.Path("pic.bin"));
  EXPECT_EQ(journal, dir.Path(".pic.bin.quorvel-journal"));
  {
    CSessionServer server(picture);
    ASSERT_TRUE(server.Start(WithJournal(journal, dir.Path("pic.bin")))) << server.Failure();
    CRelayHub& hub = server.Listening().Hub();
    int sender = 0;
    hub.Relay(&sender, Cells({0, 0, 1, 1}, MakeCell(0x1F, 'a')));
    hub.Relay(&sender, Cells({1, 0, 2, 1}, MakeCell(0x2E, 'b')));
    // The picture it started with, then each change.
    ASSERT_TRUE(WaitForEntries(journal, 3, 2));

    // A save: the journal is the saved picture alone, at the server's place.
    CRowCellGrid saved(0, 0);
    EXPECT_EQ(server.TakePicture(saved), 2u);
    ASSERT_TRUE(WaitForEntries(journal, 1, 2));
    CSessionRecordReader reader;
    ASSERT_TRUE(reader.ReadFile(journal));
    CSessionPlayer player(reader);
    EXPECT_TRUE(SameCells(player.At(0), saved));
    EXPECT_EQ(saved.GetCharacter(1, 0), 'b');

    hub.Relay(&sender, Cells({2, 2, 3, 3}, MakeCell(0x4F, 'c')));
    ASSERT_TRUE(WaitForEntries(journal, 2, 3));
    EXPECT_TRUE(fs::exists(journal));
  }
  // The session ended well: its picture is safe where its owner keeps it.
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.Root()), fs::directory_iterator()), std::vector<fs::path>());
}

// A journal left by a server that ended without saving is played back when the file
// lacks what it holds, unless the file was changed after it.
TEST(SessionJournal, TheNextServerPlaysBackWhatTheFileLacks) {
  enum class FileIs { asServed, changedLater, changedBefore, gone, notTheWindows };
  const struct {
    const char* what;
    FileIs file;
    bool restored;
    const char* note;  // a part of the notice, or empty: none
  } cases[] = {
      {"the file the journal began from", FileIs::asServed, true, ""},
      {"a file changed after the journal", FileIs::changedLater, false, "made before"},
      {"a file changed before the journal's last change", FileIs::changedBefore, true, ""},
      {"a file that is gone", FileIs::gone, true, ""},
      {"a window whose picture is not its file's", FileIs::notTheWindows, false, "were not applied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTempDir dir;
    const std::string file = dir.Write("pic.bin", {'x', 7});
    const std::string journal = CSessionJournal::BesideFile(file);
    CPicture picture(TheScreenMode(), 5, 2);
    CRowCellGrid left(0, 0);
    {
      CSessionServer server(picture);
      ASSERT_TRUE(server.Start(WithJournal(journal, file))) << server.Failure();
      int sender = 0;
      server.Listening().Hub().Relay(&sender, Cells({0, 0, 2, 1}, MakeCell(0x1F, 'j')));
      server.Listening().Hub().Relay(&sender, Cells({4, 1, 5, 2}, MakeCell(0x2E, 'k')));
      ASSERT_TRUE(WaitForEntries(journal, 3, 2));
      left.CopyFrom(*Copy(server));
      server.KeepJournal();  // as a server killed would
    }
    const auto now = fs::last_write_time(journal);
    if (c.file == FileIs::changedLater || c.file == FileIs::changedBefore) {
      picture.grid->SetCell(3, 0, MakeCell(0x70, 'f'));
      fs::last_write_time(file, c.file == FileIs::changedLater ? now + std::chrono::seconds(5) : now - std::chrono::seconds(5));
    }
    if (c.file == FileIs::gone) fs::remove(file);

    CSessionServer again(picture);
    std::vector<std::string> notices;
    again.SetNotice([&](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(again.Start(WithJournal(journal, c.file == FileIs::notTheWindows ? std::string() : file)));
    EXPECT_EQ(again.Restored(), c.restored ? 2u : 0u);
    EXPECT_EQ(again.RestoredNote(), c.restored ? "restored 2 changes made after the last save" : "");
    EXPECT_TRUE(SameCells(*Copy(again), c.restored ? left : *picture.grid));
    if (*c.note == '\0') {
      EXPECT_EQ(notices, std::vector<std::string>());
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find(c.note), std::string::npos) << notices[0];
      EXPECT_NE(notices[0].find("holds 2 changes"), std::string::npos) << notices[0];
    }
    // Begun anew from what the server serves now.
    ASSERT_TRUE(WaitForEntries(journal, 1, 0));
    CSessionRecordReader reader;
    ASSERT_TRUE(reader.ReadFile(journal));
    CSessionPlayer player(reader);
    EXPECT_TRUE(SameCells(player.At(0), *Copy(again)));
  }
}

TEST(SessionJournal, IsHeldByOneServerAtATime) {
  CTempDir dir;
  const std::string file = dir.Path("pic.bin");
  const std::string journal = CSessionJournal::BesideFile(file);
  CPicture picture(TheScreenMode(), 3, 3);
  CSessionServer first(picture);
  ASSERT_TRUE(first.Start(WithJournal(journal, file)));
  ASSERT_TRUE(WaitForEntries(journal, 1, 0));
  CSessionServer second(picture);
  EXPECT_FALSE(second.Start(WithJournal(journal, file)));
  EXPECT_EQ(second.FailedStep(), CSessionServer::Step::journal);
  EXPECT_EQ(second.Failure(), "the journal " + journal + " is in use by another server");
  // The first goes on with it.
  int sender = 0;
  first.Listening().Hub().Relay(&sender, Cells({0, 0, 1, 1}, MakeCell(0x1F, 'a')));
  EXPECT_TRUE(WaitForEntries(journal, 2, 1));
}

// A record and a journal that cannot be written (here: past a limit on file sizes, as
// on a full disk) are told at once; the session goes on, and the journal is written
// again from the next save on.
TEST(SessionJournal, WritesThatFailAreToldAtOnceAndTheSessionGoesOn) {
  CTempDir dir;
  const std::string record = dir.Path("r.qrec");
  const std::string journal = CSessionJournal::BesideFile(dir.Path("pic.bin"));
  CPicture picture(TheScreenMode(), 80, 25);
  CSessionServer server(picture);
  std::vector<std::string> notices;
  server.SetNotice([&](const std::string& text) { notices.push_back(text); });
  SessionServerSettings settings = WithJournal(journal, dir.Path("pic.bin"));
  settings.record = record;
  CFileSizeLimit limit(16384);
  ASSERT_TRUE(server.Start(settings)) << server.Failure();
  CRelayHub& hub = server.Listening().Hub();
  int sender = 0;
  for (int i = 0; i < 4; ++i) hub.Relay(&sender, Cells({0, 0, 80, 25}, MakeCell(static_cast<std::uint8_t>(i + 1), 'w')));
  const std::string recordFailed = "the session could not be recorded to " + record + ": File too large";
  const std::string journalFailed = "the session's journal could not be written to " + journal + ": File too large";
  ASSERT_TRUE(PumpUntil([&] { return notices.size() >= 2; })) << notices.size();
  EXPECT_EQ(std::set<std::string>(notices.begin(), notices.end()), (std::set<std::string>{recordFailed, journalFailed}));
  EXPECT_EQ(server.RecordError(), recordFailed);
  hub.Relay(&sender, Cells({0, 0, 1, 1}, MakeCell(0x4E, '!')));
  EXPECT_EQ(hub.ChangeCount(), 5u);
  EXPECT_EQ(Copy(server)->GetCharacter(0, 0), '!');

  limit.Lift();
  CRowCellGrid saved(0, 0);
  server.TakePicture(saved);
  ASSERT_TRUE(WaitForEntries(journal, 1, 5));
  hub.Relay(&sender, Cells({1, 0, 2, 1}, MakeCell(0x4E, '?')));
  EXPECT_TRUE(WaitForEntries(journal, 2, 6));
  EXPECT_EQ(notices.size(), 2u);
}

// The editor's journals are in the user's state folder, one for each file however many
// share its name.
TEST(SessionJournal, TheEditorsAreInTheStateFolderOneForEachFile) {
  const std::string state = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_STATE_HOME", "/tmp/state", 1);
  const std::string a = CSessionJournal::InStateFolder("/home/me/art/pic.ans");
  EXPECT_EQ(a.rfind("/tmp/state/Quorvel/journal/pic.ans-", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 16), ".quorvel-journal");
  EXPECT_EQ(CSessionJournal::InStateFolder("/home/me/art/../art/pic.ans"), a);
  EXPECT_NE(CSessionJournal::InStateFolder("/home/me/old/pic.ans"), a);
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", "/home/me", 1);
  EXPECT_EQ(CSessionJournal::InStateFolder("/x/pic.ans").rfind("/home/me/.local/state/Quorvel/journal/pic.ans-", 0), 0u);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
