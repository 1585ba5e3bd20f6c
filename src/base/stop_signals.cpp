/*
 * Keeps one process-wide pipe that the signal handler writes to and Drain empties. Install makes
 * the pipe before it sets the handlers, since OnSignal needs its write end.
 */
#include "base/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  (void)!::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool CStopSignals::Install() {
  // Non-blocking, so a full pipe cannot hang the handler and an empty one ends Drain's loop.
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
  return true;
}

int CStopSignals::ReadEnd() { return g_pipe[0]; }

int CStopSignals::Drain() {
  int last = 0;
  unsigned char byte = 0;
  while (g_pipe[0] >= 0 && ::read(g_pipe[0], &byte, 1) == 1) last = byte;
  return last;
}

void CStopSignals::Restore() {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::signal(signalNumber, SIG_DFL);
}
