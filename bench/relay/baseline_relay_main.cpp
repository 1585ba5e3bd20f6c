// The baseline relay as a program of its own, started by bench_relay beside the server:
//   bench_baseline_relay [FILE --width N]
// prints "listening on port N" first and serves on 127.0.0.1 until SIGTERM.

#include <signal.h>
#include <sys/resource.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "baseline_relay.h"

namespace {

std::atomic<bool> g_stop{false};  // lock-free, so a signal handler may set it

void OnSignal(int) { g_stop = true; }

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int width = 80;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) width = std::atoi(argv[++i]);
    else file = argv[i];
  }
  // As many descriptors as the hard limit allows.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  CBaselineRelay relay;
  std::string error;
  if (!relay.LoadPicture(file, width, 200, &error)) {
    std::fprintf(stderr, "bench_baseline_relay: %s\n", error.c_str());
    return 1;
  }
  const unsigned port = relay.Listen(0);
  if (port == 0) {
    std::perror("bench_baseline_relay: listen");
    return 1;
  }
  std::printf("listening on port %u\n", port);
  std::fflush(stdout);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  relay.Run(g_stop);
  return 0;
}
