/*
 * Runs the server program as a child and follows it through its output and exit. Starting blocks
 * until a whole first line arrives and takes the port from it. Standard error is read separately
 * and gathered across calls, so a later wait also matches text already collected.
 */
#include "serve/headless_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <signal.h>
#include <sys/resource.h>

QString CHeadlessProcess::Program() { return QCoreApplication::applicationDirPath() + "/quorvel"; }

unsigned CHeadlessProcess::Start(const QStringList& extra, int ms) {
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.setProgram(Program());
  m_process.setArguments(QStringList{"--serve", "0", "--bind", "127.0.0.1"} + extra);
  // No display at all: the mode must not need one.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  m_process.setProcessEnvironment(env);
  // At the default of -1, a child modifier the test set through Process() stays in place; a limit
  // replaces it.
  if (m_nFileSizeLimit >= 0) {
    const rlim_t bytes = static_cast<rlim_t>(m_nFileSizeLimit);
    m_process.setChildProcessModifier([bytes] {
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit changes, and only in the child, so the test itself can still write
      // larger files.
      limit.rlim_cur = bytes;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  }
  m_process.start();
  QDeadlineTimer deadline(ms);
  // Part of a line is not enough: the port could be cut short.
  while (!m_process.canReadLine() && !deadline.hasExpired()) {
    if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
  }
  if (!m_process.canReadLine()) return 0;
  m_firstLine = m_process.readLine().trimmed();
  const QByteArray prefix = "listening on port ";
  if (!m_firstLine.startsWith(prefix)) return 0;
  bool ok = false;
  // "listening on port 4321" leaves "4321" after the 18-byte prefix.
  const unsigned port = m_firstLine.mid(prefix.size()).toUInt(&ok);
  return ok ? port : 0;
}

bool CHeadlessProcess::WaitForError(const QByteArray& text, int ms) {
  QDeadlineTimer deadline(ms);
  for (;;) {
    m_err += m_process.readAllStandardError();
    if (m_err.contains(text)) return true;
    if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) break;
    // Lets the test's own sockets go on while it waits.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    m_process.waitForReadyRead(50);
  }
  // Picks up what the child wrote between the last read and its exit.
  m_err += m_process.readAllStandardError();
  return m_err.contains(text);
}

int CHeadlessProcess::Stop(int signalNumber, int ms) {
  // A child that has already ended gives -1, whatever its exit code was.
  if (m_process.state() == QProcess::NotRunning) return -1;
  ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
  if (!m_process.waitForFinished(ms)) {
    m_process.kill();
    m_process.waitForFinished(1000);
    return -1;
  }
  return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
