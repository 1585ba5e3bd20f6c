#pragma once
// A progress line on a terminal for work that can take a while (a timelapse of a long
// record): "quorvel: frame 12 of 1000", written over itself, at most ten times a second,
// and only when the stream is a terminal, so a pipe or a log gets nothing of it.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

class CTerminalProgress {
 public:
  // what: the unit counted ("frame").
  CTerminalProgress(std::FILE* stream, std::string what);
  ~CTerminalProgress();
  CTerminalProgress(const CTerminalProgress&) = delete;
  CTerminalProgress& operator=(const CTerminalProgress&) = delete;

  void Show(std::size_t done, std::size_t total);
  // The line goes: what follows starts at the left.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* m_pStream;
  std::string m_strWhat;
  bool m_bTerminal;
  bool m_bShown = false;
  Clock::time_point m_last{};
};
