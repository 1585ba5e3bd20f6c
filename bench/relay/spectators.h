#pragma once
// Spectators of the server's web page over 127.0.0.1: WebSockets opened by hand (an
// HTTP/1.1 upgrade request on a raw socket), each awaited until the 101 answer, then
// drained by a few threads of their own without looking at the frames. They send nothing
// more.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class CSpectators {
 public:
  explicit CSpectators(unsigned webPort, int threads = 4);
  CSpectators(const CSpectators&) = delete;
  CSpectators& operator=(const CSpectators&) = delete;
  ~CSpectators();

  // Opens count WebSockets to /session, one after another, each given at most
  // timeoutMs for its answer; answers how many were upgraded.
  std::size_t Open(std::size_t count, int timeoutMs = 5000);

  std::size_t Connected() const;  // upgraded and not ended by the server since
  std::uint64_t Bytes() const { return m_nBytes; }

  void CloseAll();

  // Whether an HTTP answer's head (up to its blank line) switches to the WebSocket.
  static bool Upgraded(const std::string& head);

 private:
  void Drain(int epoll);

  unsigned m_port;
  std::vector<int> m_epolls;
  std::vector<int> m_fds;
  std::size_t m_nOpened = 0;
  std::atomic<std::size_t> m_nEnded{0};
  std::atomic<std::uint64_t> m_nBytes{0};
  std::atomic<bool> m_bStop{false};
  std::vector<std::thread> m_threads;
};
