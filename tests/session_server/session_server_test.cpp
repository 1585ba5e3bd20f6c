// A session's server: what it starts, and which step it names, with the cause, when one
// fails.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <filesystem>
#include <string>

#include "model/picture.h"
#include "model/screen_mode.h"
#include "server/listening_socket.h"
#include "session_server/session_server.h"
#include "support/temp_dir.h"
#include "web/web_server.h"

namespace {

using Step = CSessionServer::Step;

// Both listeners are bound to 127.0.0.1. Everything else stays at the settings' defaults, so a
// test turns on the record or the web page itself.
SessionServerSettings OnLoopback() {
  SessionServerSettings settings;
  settings.address = "127.0.0.1";
  settings.webAddress = "127.0.0.1";
  return settings;
}

TEST(SessionServer, ListensRecordsAndServesTheWebPageOnPortsTheSystemPicks) {
  CTempDir dir;
  CPicture picture(TheScreenMode(), 4, 3);
  CSessionServer server(picture);
  SessionServerSettings settings = OnLoopback();
  settings.record = dir.Path("session.qrec");
  settings.webPage = true;
  ASSERT_TRUE(server.Start(settings)) << server.Failure();
  EXPECT_EQ(server.FailedStep(), Step::none);
  // No port was asked for, so a number other than 0 is the one the system gave.
  EXPECT_NE(server.Listening().GetPort(), 0u);
  ASSERT_NE(server.WebServer(), nullptr);
  EXPECT_NE(server.WebServer()->GetPort(), 0u);
  EXPECT_TRUE(std::filesystem::exists(settings.record));
  // The error is read after Stop, so the check also covers the end of the recording.
  server.Stop();
  EXPECT_EQ(server.RecordError(), "");
}

TEST(SessionServer, WithoutAWebPageServesNone) {
  CPicture picture(TheScreenMode(), 4, 3);
  CSessionServer server(picture);
  ASSERT_TRUE(server.Start(OnLoopback())) << server.Failure();
  EXPECT_EQ(server.WebServer(), nullptr);
}

TEST(SessionServer, NamesTheStepThatFailedAndWhy) {
  CTempDir dir;
  QTcpServer other;
  // This socket holds its port until the test returns, so the port stays taken through every case.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  const unsigned taken = other.serverPort();
  // One byte is enough for the record to be refused. The fresh path is only named here, not
  // created.
  const std::string full = dir.Write("full.qrec", {'x'});
  const std::string fresh = dir.Path("fresh.qrec");
  struct Case {
    const char* what;
    // For both ports 0 leaves the choice to the system, and an empty record asks for none, so each
    // case fails only at the step it names.
    unsigned port;
    std::string record;
    bool webPage;
    unsigned webPort;
    Step step;
    std::string cause;  // a part of Failure
  };
  const Case cases[] = {
      {"a port in use", taken, {}, false, 0, Step::create, "Port " + std::to_string(taken) + " is already in use"},
      {"a record that holds something", 0, full, false, 0, Step::record, full + ": the file already holds something"},
      {"a web port in use", 0, {}, true, taken, Step::webPage, "in use"},
      // The port comes first: a record started for nothing would refuse the next attempt.
      {"a port in use and a new record", taken, fresh, false, 0, Step::create, "already in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPicture picture(TheScreenMode(), 4, 3);
    // A new server for each case keeps an earlier failure out of the next result.
    CSessionServer server(picture);
    SessionServerSettings settings = OnLoopback();
    settings.port = c.port;
    settings.record = c.record;
    settings.webPage = c.webPage;
    settings.webPort = c.webPort;
    EXPECT_FALSE(server.Start(settings));
    EXPECT_EQ(server.FailedStep(), c.step);
    EXPECT_NE(server.Failure().find(c.cause), std::string::npos) << server.Failure();
    // This holds even where the page was asked for: after its port is refused, no web server is
    // left to reach.
    EXPECT_EQ(server.WebServer(), nullptr);
    // What started before the failure stays: the server with no window says its port.
    if (c.step == Step::webPage) {
      EXPECT_NE(server.Listening().GetPort(), 0u);
    }
  }
  // Only the last case names this path, and it stops at Step::create, before a record is begun.
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

}  // namespace
