// A socket used on a worker thread (as a server's connection threads use it) still sends
// everything it was given when it is destroyed as its thread ends.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <QTcpSocket>

#include "framework_socket/archive.h"
#include "framework_socket/socket.h"
#include "framework_socket/socket_file.h"
#include "support/loopback_peer.h"

namespace {

TEST(SocketOnAWorkerThread, SendsEverythingBeforeItsThreadEnds) {
  CDescriptorServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(PumpUntil([&] {
    return !server.descriptors.empty() && peer.state() == QAbstractSocket::ConnectedState;
  }));
  // Far more than the system buffers hold, so most of it is still queued at the end.
  peer.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 32768);
  Bytes payload(1 << 20);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);

  const qintptr descriptor = server.descriptors.front();
  QThread* worker = QThread::create([descriptor, &payload] {
    CSocket socket;
    if (!socket.Attach(descriptor)) return;
    socket.GetQtSocket()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 32768);
    CSocketFile file(&socket);
    CArchive out(&file, CArchive::store);
    out.Write(payload.data(), static_cast<unsigned>(payload.size()));
    out.Flush();
  });
  worker->start();

  Bytes got;
  QObject::connect(&peer, &QIODevice::readyRead, [&] {
    const QByteArray data = peer.readAll();
    got.insert(got.end(), data.begin(), data.end());
  });
  EXPECT_TRUE(PumpUntil([&] { return got.size() >= payload.size(); }, 20000))
      << got.size() << " bytes arrived";
  EXPECT_TRUE(worker->wait(QDeadlineTimer(20000)));
  EXPECT_TRUE(got == payload);
  delete worker;
}

}  // namespace
