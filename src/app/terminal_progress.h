#pragma once
// A progress line on a terminal for work that can take a while: "quorvel: frame 12 of
// 1000" as Show counts it, or "quorvel: reading pic.ans: 45 %" as the bytes of a file go
// (as a CProgress), written over itself at most ten times a second, and only when the
// stream is a terminal, so a pipe or a log gets nothing of it. It never cancels.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "base/progress.h"

class CTerminalProgress : public CProgress {
 public:
  // what: the unit counted ("frame").
  CTerminalProgress(std::FILE* stream, std::string what);
  ~CTerminalProgress() override;
  CTerminalProgress(const CTerminalProgress&) = delete;
  CTerminalProgress& operator=(const CTerminalProgress&) = delete;

  void Show(std::size_t done, std::size_t total);
  // As a share of total, "what: 45 %" (what names the work and its file).
  bool Continue(std::uint64_t done, std::uint64_t total) override;
  // The line goes: what follows starts at the left.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  // Whether a line is due now (the last of the work always is).
  bool Due(bool last);
  std::FILE* m_pStream;
  std::string m_strWhat;
  bool m_bTerminal;
  bool m_bShown = false;
  Clock::time_point m_last{};
};
