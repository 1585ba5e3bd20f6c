#pragma once
// Runs a piece of a test in a child process that may be killed on the way (fork, then
// SIGKILL), as a program killed with kill -9 would be. The wait for it is bounded.

#include <functional>

enum class ChildEnd {
  kKilled,  // SIGKILL ended it
  kExited,  // it ran to the end of body
  kOther,   // another signal, or it was still running after the timeout (then killed)
};

// body runs in the child, which then ends with _exit(0), so nothing of the test's own
// state (its output, its at-exit work) runs twice.
ChildEnd RunInChild(const std::function<void()>& body, int timeoutMs = 10000);
