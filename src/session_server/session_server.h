#pragma once
// A session's server, as Start Server and the server with no window both run it: the
// listening socket with its relay hub, the session record when one is asked for, and
// the spectators' web page when one is asked for. Start brings them up in one order and
// says which step failed and why; each caller words that for its own user. Created,
// used and destroyed on one thread, whose event loop serves it.

#include <memory>
#include <string>

#include "server/listening_socket.h"

class CPicture;
class CWebServer;

struct SessionServerSettings {
  unsigned port = 0;      // 0: one the system picks
  std::string address;    // a dotted IPv4 address; empty: every local IPv4 address
  int backlog = 5;        // connections not yet accepted that the system queues
  std::string record;     // the session record's file; empty: not recorded
  bool webPage = false;   // also the spectators' web page ...
  unsigned webPort = 0;   // ... on this port (0: one the system picks)
  std::string webAddress; // as address, for the web page
  // The largest size a participant may resize the picture to: what the file it is saved
  // to holds, and the editor.
  CPictureBounds largest;
};

class CSessionServer {
 public:
  // The steps of Start, in their order.
  enum class Step { none, create, record, listen, webPage };

  // The server's copy of the picture starts as picture's cells; the web page shows them
  // in its font, palette and meaning of bit 7. picture is read here and by Start only.
  explicit CSessionServer(const CPicture& picture);
  CSessionServer(const CSessionServer&) = delete;
  CSessionServer& operator=(const CSessionServer&) = delete;
  // The web page goes before the hub it watches.
  ~CSessionServer();

  // Creates the listening socket on the port, records to the file, listens and serves the
  // web page, each when asked, stopping at the first that fails: false then, with
  // FailedStep and Failure saying which and why. What was started before stays until
  // the server is destroyed.
  bool Start(const SessionServerSettings& settings);
  Step FailedStep() const { return m_failedStep; }
  // Why the failed step failed, in the words of the part that failed: the listening
  // socket's ErrorText, the record's message (which names the file), the web server's.
  const std::string& Failure() const { return m_strFailure; }

  CListeningSocket& Listening() { return m_listening; }
  const CListeningSocket& Listening() const { return m_listening; }
  // The spectators' web page; null unless Start served one.
  CWebServer* WebServer() const { return m_pWebServer.get(); }

  // Tells every spectator and every participant the server goes, and waits until each
  // serving loop has ended (see CListeningSocket::Stop): the hub's copy then holds
  // every change that was relayed. Again: nothing.
  void Stop();

 private:
  bool Fail(Step step, std::string why);

  const CPicture& m_picture;
  CListeningSocket m_listening;
  std::unique_ptr<CWebServer> m_pWebServer;  // after the listening socket: destroyed first
  Step m_failedStep = Step::none;
  std::string m_strFailure;
};
