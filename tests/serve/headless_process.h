#pragma once
// quorvel --serve as a child process of the test, on 127.0.0.1 at a port the system
// picks. Every wait is bounded.

#include <QProcess>
#include <QStringList>

class CHeadlessProcess {
 public:
  // The program beside the test executable.
  static QString Program();

  // Files the child writes grow no larger than bytes (past it a write fails, as on a full
  // disk); before Start.
  void LimitFileSize(long bytes) { m_nFileSizeLimit = bytes; }
  // Starts it with these arguments after "--serve 0 --bind 127.0.0.1"; answers the
  // port from its first line, 0 when it did not say it listens.
  unsigned Start(const QStringList& extra, int ms = 10000);
  // Waits until its standard error has said text; all it said so far either way.
  bool WaitForError(const QByteArray& text, int ms = 10000);
  const QByteArray& ErrorSaid() const { return m_err; }
  // Sends the signal and waits for the exit; answers the exit code, -1 on a crash or
  // when it did not end in time.
  int Stop(int signalNumber, int ms = 20000);
  QProcess& Process() { return m_process; }
  QByteArray FirstLine() const { return m_firstLine; }

 private:
  QProcess m_process;
  QByteArray m_firstLine;
  QByteArray m_err;
  long m_nFileSizeLimit = -1;
};
