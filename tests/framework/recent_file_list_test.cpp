// The recent-file list: at most its size, most recent first, kept in the settings; and
// the command line's file, which it is given.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "framework/command_line_info.h"
#include "framework/recent_file_list.h"
#include "framework/win_app.h"

namespace {

// The list tests add paths and check the order, the trimming and the menu names, which depend on
// the other entries held, then pass a list through an ini file into a second one. The command line
// test hands file names to a CWinApp and parses them repeatedly into the same info object, so each
// parse has to replace what the one before left there.
TEST(RecentFileList, KeepsTheNewestFourWithoutRepeats) {
  CRecentFileList list("Recent File List", 4);
  for (const char* p : {"/a", "/b", "/c", "/d", "/e"}) list.Add(p);
  EXPECT_EQ(list.GetEntries(), (std::vector<std::string>{"/e", "/d", "/c", "/b"}));
  // A path already held moves to the front instead of being added again, so the list stays at four
  // and "/b" is not pushed out.
  list.Add("/c");
  EXPECT_EQ(list.GetEntries(), (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
  EXPECT_EQ(list.GetDisplayName(0), "&1 c");
}

TEST(RecentFileList, NamesTakeTheFoldersThatTellThemApart) {
  CRecentFileList list("Recent File List", 4);
  for (const char* p : {"/a/x/pic.ans", "/b/x/pic.ans", "/c/other.ans", "/x/pic.ans"}) list.Add(p);
  EXPECT_EQ(list.GetDisplayName(0), "&1 /x/pic.ans");  // nothing shorter is its own
  EXPECT_EQ(list.GetDisplayName(1), "&2 other.ans");
  // The ending "x/pic.ans" fits three entries, so one more folder is needed: "b/" here and "a/"
  // below.
  EXPECT_EQ(list.GetDisplayName(2), "&3 b/x/pic.ans");
  EXPECT_EQ(list.GetDisplayName(3), "&4 a/x/pic.ans");
}

TEST(RecentFileList, SurvivesAWriteAndARead) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
  CRecentFileList out("Recent File List", 4);
  out.Add("/x/one.bin");
  out.Add("/x/a&b.bin");
  out.WriteList(settings);
  CRecentFileList in("Recent File List", 4);
  in.ReadList(settings);
  EXPECT_EQ(in.GetEntries(), out.GetEntries());
  // A single "&" would mark a shortcut key in a menu, so it is doubled in the display name only;
  // the stored entry keeps the plain path.
  EXPECT_EQ(in.GetDisplayName(0), "&1 a&&b.bin");
}

// The files are what the program's parser found, "--" and the options already read.
TEST(CommandLine, NoArgumentIsNewAndPathsAreOpen) {
  CWinApp app("Test");
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
  app.SetCommandLineFiles({"pic.bin"});
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_fileNames, std::vector<std::string>{"pic.bin"});
  app.SetCommandLineFiles({"-odd.bin"});
  // The info object still holds "pic.bin" from the last parse, and the new list must not be
  // appended to it.
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_fileNames, std::vector<std::string>{"-odd.bin"});
  app.SetCommandLineFiles({"a.bin", "b.bin"});
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_fileNames, (std::vector<std::string>{"a.bin", "b.bin"}));
}

}  // namespace
