#pragma once
// quorvel --serve as a child process of the test, on 127.0.0.1 at a port the system
// picks. Every wait is bounded.

#include <QProcess>
#include <QStringList>

class CHeadlessProcess {
 public:
  // The program beside the test executable.
  static QString Program();

  // Starts it with these arguments after "--serve 0 --bind 127.0.0.1"; answers the
  // port from its first line, 0 when it did not say it listens.
  unsigned Start(const QStringList& extra, int ms = 10000);
  // Sends the signal and waits for the exit; answers the exit code, -1 on a crash or
  // when it did not end in time.
  int Stop(int signalNumber, int ms = 20000);
  QProcess& Process() { return m_process; }
  QByteArray FirstLine() const { return m_firstLine; }

 private:
  QProcess m_process;
  QByteArray m_firstLine;
};
