#include "app/terminal_progress.h"

#include <unistd.h>

#include <algorithm>

CTerminalProgress::CTerminalProgress(std::FILE* stream, std::string what)
    : m_pStream(stream), m_strWhat(std::move(what)), m_bTerminal(stream != nullptr && ::isatty(::fileno(stream)) == 1) {}

CTerminalProgress::~CTerminalProgress() { Finish(); }

bool CTerminalProgress::Due(bool last) {
  if (!m_bTerminal) return false;
  const Clock::time_point now = Clock::now();
  // The last one always shows, so the line ends at its total.
  if (m_bShown && !last && now - m_last < std::chrono::milliseconds(100)) return false;
  m_last = now;
  m_bShown = true;
  return true;
}

void CTerminalProgress::Show(std::size_t done, std::size_t total) {
  if (!Due(done >= total)) return;
  std::fprintf(m_pStream, "\rquorvel: %s %zu of %zu\x1b[K", m_strWhat.c_str(), done, total);
  std::fflush(m_pStream);
}

bool CTerminalProgress::Continue(std::uint64_t done, std::uint64_t total) {
  // A file being written has no total: nothing to show a share of.
  if (total == 0 || !Due(done >= total)) return true;
  std::fprintf(m_pStream, "\rquorvel: %s: %u %%\x1b[K", m_strWhat.c_str(),
               static_cast<unsigned>(std::min(done, total) * 100 / total));
  std::fflush(m_pStream);
  return true;
}

void CTerminalProgress::Finish() {
  if (!m_bShown) return;
  m_bShown = false;
  std::fputs("\r\x1b[K", m_pStream);
  std::fflush(m_pStream);
}
