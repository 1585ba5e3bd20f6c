#pragma once
// A session's server, as Start Server and the server with no window both run it: the
// journal of the picture's file when one is asked for (what the server applied since
// the picture was last saved, played back at the next start after a crash), the
// listening socket with its relay hub, the session record when one is asked for, and
// the spectators' web page when one is asked for. Start brings them up in one order and
// says which step failed and why; each caller words that for its own user. Created,
// used and destroyed on one thread, whose event loop serves it.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/listening_socket.h"
#include "session_server/relay_observer_list.h"

class CCellGrid;
class CPicture;
class CSessionJournal;
class CSessionRecorder;
class CWebServer;
struct SessionDisplay;

struct SessionServerSettings {
  unsigned port = 0;      // 0: one the system picks
  std::string address;    // a dotted IPv4 address; empty: every local IPv4 address
  int backlog = 5;        // connections not yet accepted that the system queues
  std::string journal;    // the journal's file (see CSessionJournal); empty: none
  std::string journalOf;  // the file whose picture, as read, is served; empty: none (a
                          // journal of an earlier session is then never applied)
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
  enum class Step { none, journal, create, record, listen, webPage };
  // Told on the server's thread, at once, what goes wrong while it serves (the record
  // or the journal cannot be written: a full disk, say) and what it did with an earlier
  // journal; the session goes on. In words for the user, naming the file.
  using Notice = std::function<void(const std::string& text)>;

  // The server's copy of the picture starts as picture's cells (or what its journal
  // ends on); the record, the journal and the web page show them in its font, palette
  // and display options. picture is read here and by Start only.
  explicit CSessionServer(const CPicture& picture);
  CSessionServer(const CSessionServer&) = delete;
  CSessionServer& operator=(const CSessionServer&) = delete;
  // Stops as Stop does; the journal of a session that started goes, unless kept.
  ~CSessionServer();

  // Before Start.
  void SetNotice(Notice notice) { m_notice = std::move(notice); }

  // Takes the journal (applying what an earlier server left in it), creates the
  // listening socket on the port, records to the file, listens and serves the web page,
  // each when asked, stopping at the first that fails: false then, with FailedStep and
  // Failure saying which and why. A journal another server holds fails; one that cannot
  // be written is told (Notice) and the session goes on without it. What was started
  // before stays until the server is destroyed.
  bool Start(const SessionServerSettings& settings);
  Step FailedStep() const { return m_failedStep; }
  // Why the failed step failed, in the words of the part that failed: the journal's or
  // the record's message (which names the file), the listening socket's ErrorText, the
  // web server's.
  const std::string& Failure() const { return m_strFailure; }
  // How many changes Start took from the journal of an earlier server: 0 when none.
  std::uint64_t Restored() const { return m_nRestored; }
  // "restored N changes made after the last save"; empty when none were.
  std::string RestoredNote() const;

  // After Start.
  CListeningSocket& Listening() { return *m_pListening; }
  const CListeningSocket& Listening() const { return *m_pListening; }
  // The spectators' web page; null unless Start served one.
  CWebServer* WebServer() const { return m_pWebServer.get(); }

  // The picture as it stands, into grid (resized to it), to be saved: answers how many
  // changes it holds (as CRelayHub::ChangeCount). The journal begins anew at the same
  // moment, from the same picture, so that it never lacks what the save might.
  std::uint64_t TakePicture(CCellGrid& grid);
  // The journal stays when the server is destroyed: its picture could not be saved.
  void KeepJournal() { m_bKeepJournal = true; }

  // Tells every spectator and every participant the server goes, and waits until each
  // serving loop has ended (see CListeningSocket::Stop): the hub's copy then holds
  // every change that was relayed, and the record and the journal hold it on the disk.
  // Again: nothing.
  void Stop();
  // Why recording stopped (a full disk, say); empty while it goes well or without one.
  std::string RecordError() const;

 private:
  bool Fail(Step step, std::string why);
  // The journal taken and read; false when another server holds it.
  bool TakeJournal(const SessionServerSettings& settings, const SessionDisplay& display,
                   std::unique_ptr<CCellGrid>& restored);
  void Tell(const std::string& text);

  const CPicture& m_picture;
  // Before whatever tells from another thread: it outlives them.
  QObject m_context;
  Notice m_notice;
  CRelayObserverList m_observers;
  std::unique_ptr<CSessionJournal> m_pJournal;
  std::unique_ptr<CSessionRecorder> m_pRecorder;
  // After the observers: destroyed, with the hub, before them.
  std::unique_ptr<CListeningSocket> m_pListening;
  std::unique_ptr<CWebServer> m_pWebServer;  // after the listening socket: destroyed first
  Step m_failedStep = Step::none;
  std::string m_strFailure;
  std::uint64_t m_nRestored = 0;
  bool m_bStarted = false;
  bool m_bKeepJournal = false;
};
