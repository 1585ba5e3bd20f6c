/*
 * Makes one blocking exchange: connects, writes the encoded request and waits for the single byte
 * kAck. One deadline covers all the steps, so each wait gets only the time the earlier ones left.
 */
#include "app/instance_hand_over.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>

#include "app/instance_request.h"
#include "app/instance_server.h"

CInstanceHandOver::Result CInstanceHandOver::Send(const std::string& socketPath, const CInstanceRequest& request,
                                                  int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(socketPath)));
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
    const QLocalSocket::LocalSocketError error = socket.error();
    // These two errors mean that nobody listens. Any other, a timeout included, may come from a
    // living editor and so counts as no answer.
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError ? kNoEditor
                                                                                                        : kNoAnswer;
  }
  socket.write(QByteArray::fromStdString(request.Encode()));
  while (socket.bytesToWrite() > 0) {
    if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
      return kNoAnswer;
    }
  }
  // The answer may come with the editor's end of the connection closing.
  while (socket.bytesAvailable() == 0) {
    const bool more = !deadline.hasExpired() && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    // The wait can fail because the connection closed although the byte has arrived, so the buffer
    // is asked once more.
    if (!more && socket.bytesAvailable() == 0) return kNoAnswer;
  }
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == CInstanceServer::kAck ? kHandedOver : kNoAnswer;
}
