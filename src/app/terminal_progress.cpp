#include "app/terminal_progress.h"

#include <unistd.h>

CTerminalProgress::CTerminalProgress(std::FILE* stream, std::string what)
    : m_pStream(stream), m_strWhat(std::move(what)), m_bTerminal(stream != nullptr && ::isatty(::fileno(stream)) == 1) {}

CTerminalProgress::~CTerminalProgress() { Finish(); }

void CTerminalProgress::Show(std::size_t done, std::size_t total) {
  if (!m_bTerminal) return;
  const Clock::time_point now = Clock::now();
  // The last one always shows, so the line ends at its total.
  if (m_bShown && done < total && now - m_last < std::chrono::milliseconds(100)) return;
  m_last = now;
  m_bShown = true;
  std::fprintf(m_pStream, "\rquorvel: %s %zu of %zu\x1b[K", m_strWhat.c_str(), done, total);
  std::fflush(m_pStream);
}

void CTerminalProgress::Finish() {
  if (!m_bShown) return;
  m_bShown = false;
  std::fputs("\r\x1b[K", m_pStream);
  std::fflush(m_pStream);
}
