#pragma once
// One document's connection to a server: sends the document's own changes as records and
// applies the records the server relays from the other participants to the document,
// through its core. Lives on the UI thread; the document owns it and alone deletes it.
// It shows nothing itself: when the conversation ends it tells its owner why.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "framework_socket/socket.h"

class CArchive;
class QObject;
class CCellGrid;
class CDocumentCore;
class CRecordApplier;
class CRecordDecoder;
class CSocketFile;

class CClientSocket : public CSocket {
 public:
  // Called when the server ends the conversation, with the text to show the user. The
  // owner deletes the connection in it; after it returns nothing of this object is used.
  using EndHandler = std::function<void(const std::string& message)>;
  // Called when the attempt Join started has ended: failure is empty once connected,
  // otherwise the text to show the user, and the owner deletes the connection in it.
  using JoinHandler = std::function<void(const std::string& failure)>;

  CClientSocket(CDocumentCore* pDoc, EndHandler onEnded, JoinHandler onJoined = {});
  // Sends REC_TERMINATE when Init has run, even if the peer is gone; never blocks.
  ~CClientSocket() override;

  // Starts joining the server at address (a dotted IPv4 address or a host name) and
  // port without waiting: a fresh socket, the connection started, and Init. What this
  // copy sends meanwhile goes out once connected. The join handler tells how it ended;
  // Join itself answers 0 only when no attempt could start (an empty address, a port
  // above 65535), with the text to show in failure.
  BOOL Join(const std::string& address, unsigned port, std::string& failure);
  // "address:port" of the server joined, as the user gave it.
  const std::string& ServerName() const { return m_strServerName; }

  // The text shown when joining address:port ended with result (never kConnected).
  static std::string JoinFailureText(ConnectResult result, const std::string& address, unsigned port,
                                     const std::string& systemText = {});

  // How long a server that accepted the connection has to start its greeting; a server
  // silent that long is reported and left.
  static constexpr int kGreetingTimeoutMs = 10000;
  // Tests shorten the wait.
  void SetGreetingTimeout(int ms) { m_nGreetingTimeoutMs = ms; }

  // Sets up the socket file and the two archives; called once, after Create. Records
  // the server's greeting is expected from here on.
  void Init();

  // The most this connection keeps waiting for the server to read. A send that would go
  // past it ends the conversation (on the next turn of the event loop) instead of
  // queueing more.
  static constexpr std::uint64_t kMaxUnsentBytes = std::uint64_t{64} * 1024 * 1024;

  // Whole records, exactly as they travel, flushed at once.
  void SendRecords(const std::vector<std::uint8_t>& bytes);
  // Bytes written but not yet taken by the system.
  std::uint64_t UnsentBytes() const;
  // One REC_CELLS with the cells of grid in the rectangle (normalised, right and bottom
  // exclusive), flushed at once.
  void SendCells(CCellGrid* grid, int left, int top, int right, int bottom);
  // One REC_INSERT_ROW, flushed at once.
  void SendInsertRow(int row);

  // Decoding goes in slices: after this many bytes, or once the records have cost this
  // much work (in cells: a resize costs the picture it makes), the rest waits for the next
  // turn of the event loop, so keys and repaints keep flowing whatever the server sends.
  static constexpr std::size_t kSliceBytes = 64 * 1024;
  static constexpr std::int64_t kSliceWork = 1024 * 1024;
  // What the socket reads ahead of the decoder; beyond it the server waits (TCP flow
  // control) instead of this end holding whatever it sends.
  static constexpr std::int64_t kReadAheadBytes = 256 * 1024;
  // The most received bytes that wait here to be decoded: the read-ahead, the archive's
  // buffer and the slice of it taken out for the decoder.
  static constexpr std::uint64_t kMaxHeldBytes = kReadAheadBytes + 2 * 4096;

  // Bytes received and not yet decoded.
  std::uint64_t HeldBytes() const;
  // Bytes the decoder has taken since the connection began.
  std::uint64_t DecodedBytes() const { return m_nDecoded; }

  // Decodes what has arrived, one slice a turn of the event loop; acts on every
  // complete field.
  void OnReceive(int errorCode) override;
  // The server went away without REC_TERMINATE: the document becomes alone again.
  void OnClose(int errorCode) override;
  // Joined, or the attempt failed: tells the join handler.
  void OnConnect(ConnectResult result) override;

  CDocumentCore* m_pDoc = nullptr;
  CSocketFile* m_pFile = nullptr;
  CArchive* m_pArchiveIn = nullptr;
  CArchive* m_pArchiveOut = nullptr;

 private:
  // Tells the owner, which deletes this connection; after it returns this object may
  // already be gone.
  void EndConversation(const std::string& message);
  // Decodes one slice of what has arrived and puts the rest off to the next turn; false
  // when the conversation ended (this object may then be gone).
  bool DrainArrived();
  void DrainLater();

  EndHandler m_onEnded;
  JoinHandler m_onJoined;
  std::string m_strAddress;
  unsigned m_nPort = 0;
  std::string m_strServerName;
  int m_nGreetingTimeoutMs = kGreetingTimeoutMs;
  std::unique_ptr<CRecordApplier> m_pApplier;
  std::unique_ptr<CRecordDecoder> m_pDecoder;
  // Context of work put off to a later turn of the event loop; deleting it with the
  // connection drops whatever is still pending.
  std::unique_ptr<QObject> m_pLater;
  // The server stopped reading: nothing more is sent, the end is on its way.
  bool m_bStalled = false;
  // A slice is queued: arrivals wait for it rather than decode out of turn.
  bool m_bDrainQueued = false;
  // The server closed its end; the conversation ends once what came before is decoded.
  bool m_bPeerClosed = false;
  // Bytes taken from the archive that the decoder has not had yet.
  std::vector<std::uint8_t> m_held;
  std::size_t m_nHeldPos = 0;
  std::size_t m_nHeldEnd = 0;
  std::uint64_t m_nDecoded = 0;
};
