#pragma once
// A server on 127.0.0.1 at a port the system picks, serving a 6 x 4 picture, and raw
// participants of the test's own: guests of the original records, or copies that
// announce the wire extension.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/row_cell_grid.h"
#include "support/extension_log.h"
#include "support/test_participant.h"
#include "server/listening_socket.h"

class CExtensionServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // A new server in place of the last, with no participants yet.
  void Start(CServerLiveness liveness = {}) {
    participants.clear();
    server = std::make_unique<CListeningSocket>(grid, liveness);
    ASSERT_TRUE(server->Create(0, "127.0.0.1") && server->Listen());
  }
  CTestParticipant& Joined() {
    participants.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
    EXPECT_TRUE(participants.back()->WaitForReceived(kGreeting));
    return *participants.back();
  }
  // A copy that announces itself as alias, sending first what before holds; waits for
  // the answer (EXT_HELLO and EXT_SESSION).
  CTestParticipant& Announced(const std::string& alias, const Bytes& before = {}) {
    CTestParticipant& p = Joined();
    p.Send(Join({before, Ext({EXT_HELLO, {kExtensionVersion, 0}, {alias}})}));
    EXPECT_TRUE(PumpUntil([&] { return Log(p.Received()).records.size() >= 2; }));
    return p;
  }

  static constexpr std::size_t kGreeting = 12 + 20 + 2 * 6 * 4;
  CRowCellGrid grid{6, 4};
  std::unique_ptr<CListeningSocket> server;
  std::vector<std::unique_ptr<CTestParticipant>> participants;
};
