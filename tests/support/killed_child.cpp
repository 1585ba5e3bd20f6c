/*
 * Forks, runs the body in the child and polls for its end from the parent, then sorts the wait
 * status into one of three outcomes.
 */
#include "support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

ChildEnd RunInChild(const std::function<void()>& body, int timeoutMs) {
  const pid_t pid = ::fork();
  if (pid < 0) return ChildEnd::kOther;
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // Status is not consulted here: the SIGKILL just sent would read as kKilled, though the
      // child had only run out of time.
      return ChildEnd::kOther;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ChildEnd::kExited;
  return ChildEnd::kOther;
}
