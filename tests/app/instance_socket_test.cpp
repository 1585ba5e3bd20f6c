// The running editor's socket in one process: where it is and who may reach it, a start
// handing its files over, a socket left by an editor that ended taken over, and what the
// running editor does with connections that do not send a request it can use.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/instance_address.h"
#include "app/instance_hand_over.h"
#include "app/instance_request.h"
#include "app/instance_request_reader.h"
#include "app/instance_server.h"

namespace {

using namespace std::string_literals;

void RunEventsUntil(const std::function<bool()>& done, int ms = 10000) {
  const QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

struct DisplayCase {
  std::string platform;
  std::vector<std::string> args;
  std::string x11, wayland, expected;
};

TEST(InstanceAddress, NamesOneSocketPerUserAndDisplay) {
  const DisplayCase cases[] = {
      {"xcb", {}, ":66", "", "xcb::66"},
      {"xcb", {}, ":66.1", "", "xcb::66"},  // every screen of one server is one display
      {"xcb", {"quorvel", "-display", ":3.0", "pic.ans"}, ":66", "", "xcb::3"},
      {"xcb", {"quorvel", "--display", "host.example:10.0"}, ":66", "", "xcb:host.example:10"},
      {"wayland", {}, ":0", "wayland-1", "wayland:wayland-1"},
      {"wayland-egl", {}, "", "", "wayland:wayland-0"},
      {"offscreen", {}, ":66", "", "offscreen"},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(CInstanceAddress::DisplayName(c.platform, c.args, c.x11, c.wayland), c.expected) << c.expected;
  }
  const CInstanceAddress mine("/run/user/1000", 1000, "xcb::0");
  EXPECT_EQ(mine.Folder(), "/run/user/1000/quorvel");
  EXPECT_EQ(mine.SocketPath().rfind("/run/user/1000/quorvel/", 0), 0u);
  EXPECT_EQ(std::string(mine.SocketPath()).find_first_of(":/ ", mine.Folder().size() + 1), std::string::npos)
      << mine.SocketPath();
  for (const CInstanceAddress& other : {CInstanceAddress("/run/user/1000", 1001, "xcb::0"),
                                        CInstanceAddress("/run/user/1000", 1000, "xcb::1"),
                                        CInstanceAddress("/run/user/1000", 1000, "xcb:_3a0")}) {
    EXPECT_NE(other.SocketPath(), mine.SocketPath());
  }
  EXPECT_TRUE(CInstanceAddress("", 1000, "xcb::0").SocketPath().empty());
  EXPECT_FALSE(CInstanceAddress("", 1000, "xcb::0").MakeFolder());
}

TEST(InstanceAddress, TheSocketsFolderIsTheUsersAlone) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  const CInstanceAddress fresh(root + "/fresh", getuid(), "offscreen");
  ASSERT_TRUE(std::filesystem::create_directory(root + "/fresh"));
  ASSERT_TRUE(fresh.MakeFolder());
  EXPECT_TRUE(S_ISDIR(ModeOf(fresh.Folder())));
  EXPECT_EQ(ModeOf(fresh.Folder()) & 0777, 0700u);
  EXPECT_TRUE(fresh.MakeFolder());  // once made, still good

  // A folder of the user's that others may enter is closed to them.
  const CInstanceAddress open(root + "/open", getuid(), "offscreen");
  ASSERT_TRUE(std::filesystem::create_directories(open.Folder()));
  ASSERT_EQ(::chmod(open.Folder().c_str(), 0755), 0);
  ASSERT_TRUE(open.MakeFolder());
  EXPECT_EQ(ModeOf(open.Folder()) & 0777, 0700u);

  // Something else in its place is never used: a link (to a folder others may enter), a file.
  const CInstanceAddress linked(root + "/linked", getuid(), "offscreen");
  ASSERT_TRUE(std::filesystem::create_directory(root + "/linked"));
  std::filesystem::create_directory_symlink(open.Folder(), linked.Folder());
  EXPECT_FALSE(linked.MakeFolder());
  const CInstanceAddress file(root + "/file", getuid(), "offscreen");
  ASSERT_TRUE(std::filesystem::create_directory(root + "/file"));
  { std::ofstream(file.Folder()) << "x"; }
  EXPECT_FALSE(file.MakeFolder());
}

class InstanceSocketTest : public ::testing::Test {
 protected:
  InstanceSocketTest() : address(dir.path().toStdString(), getuid(), "offscreen") {
    EXPECT_TRUE(address.MakeFolder());
  }
  ~InstanceSocketTest() override { CInstanceServer::s_nReadTimeoutMs = 5000; }

  // A server that writes down what it is handed.
  std::unique_ptr<CInstanceServer> Serve() {
    auto server = std::make_unique<CInstanceServer>();
    EXPECT_TRUE(server->Listen(address.SocketPath()));
    server->SetHandler([this](const std::vector<std::string>& files) { handed.push_back(files); });
    return server;
  }

  // The start's side, which waits, on a thread of its own while this one serves.
  CInstanceHandOver::Result HandOver(const std::vector<std::string>& files, int timeoutMs = 5000) {
    std::atomic<bool> done{false};
    CInstanceHandOver::Result result = CInstanceHandOver::kNoAnswer;
    const CInstanceRequest request = CInstanceRequest::FromCommandLine("/w", files);
    std::thread start([&] {
      result = CInstanceHandOver::Send(address.SocketPath(), request, timeoutMs);
      done = true;
    });
    RunEventsUntil([&] { return done.load(); }, timeoutMs + 5000);
    start.join();
    QCoreApplication::processEvents();
    return result;
  }

  // A start's request, taken: the files the editor is handed for it.
  std::vector<std::string> Taken(const std::vector<std::string>& files) {
    handed.clear();
    EXPECT_EQ(HandOver(files), CInstanceHandOver::kHandedOver);
    RunEventsUntil([&] { return !handed.empty(); });
    return handed.empty() ? std::vector<std::string>{"(nothing)"} : handed.front();
  }

  // A connection that sends nothing of itself.
  std::unique_ptr<QLocalSocket> Connect() {
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(QString::fromStdString(address.SocketPath()));
    EXPECT_TRUE(client->waitForConnected(5000));
    return client;
  }

  // A socket file with nobody behind it, as an editor that was killed leaves.
  void LeaveStaleSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, address.SocketPath().c_str(), sizeof where.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    ::close(fd);
    ASSERT_TRUE(S_ISSOCK(ModeOf(address.SocketPath())));
  }

  QTemporaryDir dir;
  CInstanceAddress address;
  std::vector<std::vector<std::string>> handed;
};

TEST_F(InstanceSocketTest, AStartHandsItsFilesToTheRunningEditorWhichAloneMayReachIt) {
  EXPECT_EQ(HandOver({"a.ans"}), CInstanceHandOver::kNoEditor);  // nobody runs yet
  auto server = Serve();
  EXPECT_TRUE(S_ISSOCK(ModeOf(address.SocketPath())));
  EXPECT_EQ(ModeOf(address.SocketPath()) & 077, 0u);
  EXPECT_EQ(HandOver({"a.ans", "/abs/b y.bin"}), CInstanceHandOver::kHandedOver);
  EXPECT_EQ(HandOver({}), CInstanceHandOver::kHandedOver);
  RunEventsUntil([&] { return handed.size() == 2; });
  const std::vector<std::vector<std::string>> expected = {{"/w/a.ans", "/abs/b y.bin"}, {}};
  EXPECT_EQ(handed, expected);
  server.reset();
  EXPECT_EQ(ModeOf(address.SocketPath()), 0u);  // the socket goes with the editor
  EXPECT_EQ(HandOver({"a.ans"}), CInstanceHandOver::kNoEditor);
}

TEST_F(InstanceSocketTest, WhatComesBeforeTheEditorIsUpWaitsForIt) {
  CInstanceServer server;
  ASSERT_TRUE(server.Listen(address.SocketPath()));
  EXPECT_EQ(HandOver({"/early.ans"}), CInstanceHandOver::kHandedOver);
  RunEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(handed.empty());
  server.SetHandler([this](const std::vector<std::string>& files) { handed.push_back(files); });
  EXPECT_EQ(handed, std::vector<std::vector<std::string>>{{"/early.ans"}});
}

TEST_F(InstanceSocketTest, ASocketLeftByAnEditorThatEndedIsTakenOver) {
  LeaveStaleSocket();
  EXPECT_EQ(HandOver({"a.ans"}), CInstanceHandOver::kNoEditor);
  auto server = Serve();
  EXPECT_EQ(Taken({"a.ans"}), std::vector<std::string>{"/w/a.ans"});
}

// A connection the running editor cannot use is closed without an answer, and opens nothing.
TEST_F(InstanceSocketTest, AConnectionThatSendsNoUsableRequestIsClosedUnanswered) {
  CInstanceServer::s_nReadTimeoutMs = 200;
  auto server = Serve();
  std::string tooMuch = std::string(CInstanceRequest::kTag) + "\0/w\0"s;
  while (tooMuch.size() <= CInstanceRequestReader::kMaxBytes) tooMuch += "/x\0"s;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"another program's bytes", "GET / HTTP/1.0\r\n\r\n"},
      {"a path longer than any", std::string(CInstanceRequest::kTag) + "\0/w\0/"s + std::string(5000, 'a')},
      {"more than a request may hold", tooMuch},
      {"nothing at all, for longer than it may take", ""},
      {"a request begun and never ended", std::string(CInstanceRequest::kTag) + "\0/w\0/a.ans\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto client = Connect();
    client->write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
    QByteArray answer;
    RunEventsUntil([&] {
      if (client->state() == QLocalSocket::ConnectedState) client->waitForBytesWritten(0);
      answer += client->readAll();
      return client->state() == QLocalSocket::UnconnectedState;
    });
    EXPECT_EQ(client->state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(answer.isEmpty());
  }
  RunEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(handed.empty());
  // The editor still takes a request that is whole.
  EXPECT_EQ(Taken({"/good.ans"}), std::vector<std::string>{"/good.ans"});
}

// However many connect and wait, the editor keeps only so many; once they go it takes
// requests again.
TEST_F(InstanceSocketTest, ConnectionsBeyondTheBoundAreClosedAtOnce) {
  CInstanceServer::s_nReadTimeoutMs = 60000;
  auto server = Serve();
  std::vector<std::unique_ptr<QLocalSocket>> waiting;
  for (int i = 0; i < CInstanceServer::kMaxConnections; ++i) waiting.push_back(Connect());
  const auto extra = Connect();
  RunEventsUntil([&] { return extra->state() == QLocalSocket::UnconnectedState; });
  EXPECT_EQ(extra->state(), QLocalSocket::UnconnectedState);
  for (const auto& socket : waiting) EXPECT_EQ(socket->state(), QLocalSocket::ConnectedState);

  waiting.clear();
  RunEventsUntil([] { return false; }, 200);
  EXPECT_EQ(Taken({"/after.ans"}), std::vector<std::string>{"/after.ans"});
}

}  // namespace
