#pragma once
// The smallest relay worth comparing with: one thread and one epoll set on 127.0.0.1. It
// frames records by their lengths, greets each newcomer from one shared encoded copy of
// the picture (REC_SIZE and the whole REC_CELLS), relays each burst of whole records with
// one send per other connection, and stops reading every sender while any output queue
// holds more than 4 MB. It applies what it relays to its copy so later greetings hold it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaselineRelay {
 public:
  CBaselineRelay();
  ~CBaselineRelay();
  // A picture of width columns read from a file of the binary cell format (character
  // byte, then attribute), or a new blank one of width x height when path is empty.
  bool LoadPicture(const std::string& path, int width, int height, std::string* error);
  // Listens on 127.0.0.1 at port (0: the system picks); answers the port, 0 on failure.
  unsigned Listen(unsigned port);
  // Serves until stop holds (looked at every 100 ms at least).
  void Run(const std::atomic<bool>& stop);

 private:
  struct Connection;
  using Bytes = std::vector<std::uint8_t>;

  void Accept();
  bool ReadOnce(Connection& c);  // answers whether more may be waiting
  void Relay(const Connection& from, Bytes burst);
  bool Apply(const std::uint8_t* record, std::size_t size);
  void Flush(Connection& c);
  void Account(Connection& c);
  void Close(Connection& c);
  Bytes& Picture();  // the copy, copied first while a newcomer still reads the old one

  int m_epoll = -1;
  int m_listener = -1;
  int m_width = 0, m_height = 0;
  std::shared_ptr<Bytes> m_greeting;
  std::vector<std::unique_ptr<Connection>> m_connections;
  bool m_bAnyClosed = false;  // closed ones leave the list when the round ends
  std::vector<Connection*> m_readable;
  std::size_t m_nOverBound = 0;  // connections whose queue is over the bound
  std::int64_t m_acceptAgainMs = 0;
};
