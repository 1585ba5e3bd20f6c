// The fault proxy between plain sockets on 127.0.0.1: what it passes, holds, throws away
// and cuts, each way.

#include "support/fault_proxy.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/loopback_peer.h"

namespace {

constexpr int kLongWaitMs = 30000;

// Bytes that do not repeat at any short period, so a lost, doubled or moved chunk shows.
QByteArray Pattern(qsizetype size, std::uint32_t seed) {
  QByteArray bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Waits the while it takes a relay to pass on what it would pass.
void PumpAWhile() {
  PumpUntil([] { return false; }, 300);
}

// One end of a relayed connection: keeps what arrives and whether it was closed.
class End {
 public:
  End(QTcpSocket* socket, const bool* echo) : m_pSocket(socket) {
    QObject::connect(socket, &QIODevice::readyRead, socket, [this, echo] {
      const QByteArray bytes = m_pSocket->readAll();
      got += bytes;
      if (echo != nullptr && *echo) m_pSocket->write(bytes);
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this] { closed = true; });
  }
  ~End() { QObject::disconnect(m_pSocket.get(), nullptr, nullptr, nullptr); }

  QTcpSocket* operator->() const { return m_pSocket.get(); }
  bool Connected() const { return m_pSocket->state() == QAbstractSocket::ConnectedState; }

  QByteArray got;
  bool closed = false;

 private:
  std::unique_ptr<QTcpSocket> m_pSocket;
};

class FaultProxyTest : public ::testing::Test {
 protected:
  FaultProxyTest() {
    m_target.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_target, &QTcpServer::newConnection, [this] {
      while (m_target.hasPendingConnections()) {
        QTcpSocket* socket = m_target.nextPendingConnection();
        socket->setParent(nullptr);
        targets.push_back(std::make_unique<End>(socket, &echo));
      }
    });
    proxy = std::make_unique<CFaultProxy>(m_target.serverPort());
  }

  // A client through the proxy, once the proxy has reached the target for it.
  End& Connect() {
    auto* socket = new QTcpSocket;
    clients.push_back(std::make_unique<End>(socket, nullptr));
    socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(proxy->Port()));
    // Thrown, not asserted: the test must not go on to use the connection.
    if (!PumpUntil([&] { return clients.back()->Connected() && targets.size() == clients.size(); }))
      throw std::runtime_error("no connection through the proxy");
    return *clients.back();
  }

  QTcpServer m_target;
  bool echo = false;
  std::vector<std::unique_ptr<End>> targets;
  std::vector<std::unique_ptr<End>> clients;
  std::unique_ptr<CFaultProxy> proxy;
};

TEST_F(FaultProxyTest, RelaysBothWaysByteForByteAndPassesTheCloseOn) {
  End& client = Connect();
  End& server = *targets[0];
  const QByteArray up = Pattern(1 << 20, 1);
  const QByteArray down = Pattern(300001, 2);
  client->write(up);
  server->write(down);
  ASSERT_TRUE(PumpUntil([&] { return server.got.size() >= up.size() && client.got.size() >= down.size(); },
                        kLongWaitMs));
  EXPECT_TRUE(server.got == up) << server.got.size();
  EXPECT_TRUE(client.got == down) << client.got.size();
  EXPECT_EQ(proxy->BytesFromClient(), up.size());
  EXPECT_EQ(proxy->BytesFromTarget(), down.size());
  EXPECT_EQ(proxy->BytesHeld(), 0);
  EXPECT_EQ(proxy->ConnectionsAccepted(), 1);
  EXPECT_EQ(proxy->ConnectionsOpen(), 1);

  client->disconnectFromHost();
  EXPECT_TRUE(PumpUntil([&] { return server.closed; }));
  EXPECT_TRUE(PumpUntil([&] { return proxy->ConnectionsOpen() == 0; }));
}

TEST_F(FaultProxyTest, ControlsAConnectionByItsPlaceInAcceptOrderOrAllOfThem) {
  End& first = Connect();
  End& second = Connect();
  ASSERT_TRUE(proxy->Stall(true, 0));
  EXPECT_FALSE(proxy->Stall(true, 2));
  first->write("held");
  second->write("passed");
  ASSERT_TRUE(PumpUntil([&] { return targets[1]->got == "passed"; }));
  ASSERT_TRUE(PumpUntil([&] { return proxy->BytesHeld(0) == 4; }));
  EXPECT_TRUE(targets[0]->got.isEmpty());
  EXPECT_EQ(proxy->BytesFromClient(1), 6);
  EXPECT_EQ(proxy->BytesFromClient(0), 0);
  proxy->Stall(false, 0);
  EXPECT_TRUE(PumpUntil([&] { return targets[0]->got == "held"; }));

  // For all: also the connections that come later.
  proxy->Stall(true);
  End& third = Connect();
  third->write("later");
  ASSERT_TRUE(PumpUntil([&] { return proxy->BytesHeld(2) == 5; }));
  EXPECT_TRUE(targets[2]->got.isEmpty());
  proxy->Stall(false);
  EXPECT_TRUE(PumpUntil([&] { return targets[2]->got == "later"; }));
  EXPECT_EQ(proxy->BytesFromClient(), 15);
}

TEST_F(FaultProxyTest, DelayHoldsEachChunkAndKeepsTheOrderUnderJitter) {
  End& slow = Connect();
  End& fast = Connect();
  // Two seconds late, so the undelayed connection has clearly come first.
  ASSERT_TRUE(proxy->SetDelay(2000, 0, 0));
  slow->write("slow");
  fast->write("fast");
  ASSERT_TRUE(PumpUntil([&] { return targets[1]->got == "fast"; }));
  EXPECT_TRUE(targets[0]->got.isEmpty());
  EXPECT_TRUE(PumpUntil([&] { return targets[0]->got == "slow"; }));

  // Jitter far beyond the gap between chunks would reorder them if order were not kept;
  // the target echoes, so both directions are held.
  echo = true;
  proxy->SetDelay(5, 80);
  QByteArray sent;
  for (std::uint32_t i = 0; i < 80; ++i) {
    const QByteArray chunk = Pattern(700, 10 + i);
    fast->write(chunk);
    sent += chunk;
    PumpBriefly();
  }
  ASSERT_TRUE(PumpUntil([&] { return fast.got.size() >= sent.size(); }, kLongWaitMs));
  EXPECT_TRUE(targets[1]->got == "fast" + sent);
  EXPECT_TRUE(fast.got == sent);
}

TEST_F(FaultProxyTest, StallHoldsUpToItsBoundThenPassesEverythingOnInOrder) {
  End& client = Connect();
  End& server = *targets[0];
  proxy->Stall(true);
  // Far more than the bound and the system's buffers together.
  const QByteArray bytes = Pattern(16 << 20, 3);
  client->write(bytes);
  client->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return proxy->BytesHeld() == CFaultProxy::kMostHeldBytes; },
                        kLongWaitMs));
  PumpAWhile();
  EXPECT_EQ(proxy->BytesHeld(), CFaultProxy::kMostHeldBytes);
  // The sender was pushed back, not read out.
  EXPECT_GT(client->bytesToWrite(), 0);
  EXPECT_TRUE(server.got.isEmpty());
  EXPECT_FALSE(server.closed);

  proxy->Stall(false);
  ASSERT_TRUE(PumpUntil([&] { return server.closed; }, kLongWaitMs)) << server.got.size();
  EXPECT_TRUE(server.got == bytes) << server.got.size();
  EXPECT_EQ(proxy->BytesFromClient(), bytes.size());
}

TEST_F(FaultProxyTest, SilentDropDeliversNothingMoreAndClosesNothing) {
  End& client = Connect();
  End& server = *targets[0];
  client->write("before");
  server->write("before");
  ASSERT_TRUE(PumpUntil([&] { return client.got == "before" && server.got == "before"; }));

  ASSERT_TRUE(proxy->DropSilently(0));
  // More than the system's buffers hold: both senders get rid of it only because the
  // proxy goes on reading, and throwing away.
  client->write(Pattern(8 << 20, 4));
  server->write(Pattern(8 << 20, 5));
  ASSERT_TRUE(PumpUntil([&] { return client->bytesToWrite() == 0 && server->bytesToWrite() == 0; },
                        kLongWaitMs));
  PumpAWhile();
  EXPECT_EQ(client.got, "before");
  EXPECT_EQ(server.got, "before");
  EXPECT_EQ(proxy->BytesHeld(), 0);
  EXPECT_EQ(proxy->BytesFromClient(), 6);
  EXPECT_EQ(proxy->BytesFromTarget(), 6);
  EXPECT_TRUE(client.Connected());
  EXPECT_TRUE(server.Connected());

  // Not even a close gets through: the server is left with a connection that is gone.
  client->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
  PumpAWhile();
  EXPECT_FALSE(server.closed);
  EXPECT_TRUE(server.Connected());
  EXPECT_EQ(proxy->ConnectionsOpen(), 1);
}

TEST_F(FaultProxyTest, CutClosesBothEndsAndTheNextConnectionGoesThrough) {
  End& client = Connect();
  End& server = *targets[0];
  client->write("x");
  ASSERT_TRUE(PumpUntil([&] { return server.got == "x"; }));
  proxy->Stall(true, 0);
  client->write("lost");
  ASSERT_TRUE(PumpUntil([&] { return proxy->BytesHeld(0) == 4; }));

  ASSERT_TRUE(proxy->Cut(0));
  EXPECT_TRUE(PumpUntil([&] { return client.closed && server.closed; }));
  EXPECT_EQ(server.got, "x");
  EXPECT_EQ(proxy->ConnectionsOpen(), 0);

  End& again = Connect();
  again->write("again");
  EXPECT_TRUE(PumpUntil([&] { return targets[1]->got == "again"; }));
  EXPECT_EQ(proxy->ConnectionsAccepted(), 2);
  EXPECT_EQ(proxy->ConnectionsOpen(), 1);
}

TEST_F(FaultProxyTest, CutAfterCutsAtTheByteCountFromTheClient) {
  struct Case {
    qsizetype before;  // passed before CutAfter
    qsizetype count;
    qsizetype after;  // sent after it
    int delayMs;
  };
  const Case cases[] = {
      {0, 1, 4096, 0},
      {0, 100003, 300000, 0},  // mid-chunk, with more queued behind it
      {1000, 500, 2000, 0},    // counted from the call
      {0, 70000, 200000, 30},  // while chunks are held for their delay
      {10, 0, 10, 0},          // at once
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    const int connection = static_cast<int>(i);
    End& client = Connect();
    End& server = *targets[i];
    const QByteArray bytes = Pattern(c.before + c.after, static_cast<std::uint32_t>(20 + i));
    proxy->SetDelay(c.delayMs, 0, connection);
    client->write(bytes.left(c.before));
    ASSERT_TRUE(PumpUntil([&] { return server.got.size() == c.before; }));

    ASSERT_TRUE(proxy->CutAfter(c.count, connection));
    client->write(bytes.mid(c.before));
    EXPECT_TRUE(PumpUntil([&] { return client.closed && server.closed; }));
    EXPECT_TRUE(server.got == bytes.left(c.before + c.count)) << server.got.size();
    EXPECT_EQ(proxy->BytesFromClient(connection), c.before + c.count);
  }
  EXPECT_EQ(proxy->ConnectionsOpen(), 0);
}

TEST(FaultProxy, CutsTheClientWhenTheTargetRefuses) {
  QTcpServer gone;
  ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
  const unsigned port = gone.serverPort();
  gone.close();
  CFaultProxy proxy(port);

  QTcpSocket client;
  bool closed = false;
  client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(proxy.Port()));
  // Whether the reset comes before or after the client saw itself connected.
  QObject::connect(&client, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState s) {
    closed = closed || s == QAbstractSocket::UnconnectedState;
  });
  EXPECT_TRUE(PumpUntil([&] { return closed; }));
  EXPECT_EQ(proxy.ConnectionsAccepted(), 1);
  EXPECT_TRUE(PumpUntil([&] { return proxy.ConnectionsOpen() == 0; }));
}

}  // namespace
