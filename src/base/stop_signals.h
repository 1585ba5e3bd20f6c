#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a stop, a closed terminal or session) turned into
// bytes on a pipe that an event loop watches: the handler only writes the signal's
// number, and whatever the program does about it runs in the loop.
//
//   if (!CStopSignals::Install()) ...
//   QSocketNotifier notifier(CStopSignals::ReadEnd(), QSocketNotifier::Read);
//   connect(&notifier, &QSocketNotifier::activated, [] { CStopSignals::Drain(); ...stop... });

class CStopSignals {
 public:
  // Makes the pipe (once per process) and installs the handlers; false, with errno set,
  // when the pipe cannot be made.
  static bool Install();
  // The end the loop watches; -1 before Install.
  static int ReadEnd();
  // Reads what is waiting; the number of the last signal, or 0.
  static int Drain();
  // The signals' default actions again; the pipe stays for a later Install.
  static void Restore();
};
