#pragma once
// One accepted connection of a server, read and written only on its own serving thread.
// It greets the newcomer with the server's copy of the picture, then collects what its
// participant sends into whole records and hands each burst of them to the relay; what
// the other threads relay it writes into its own connection.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/types.h"
#include "framework/socket.h"

class CArchive;
class CListeningSocket;
class CRecordFramer;
class CRelayTarget;
class CServingSocketThread;
class CSocketFile;

class CServingSocket : public CSocket {
 public:
  // Unsent bytes one participant may leave queued before it is cut off: a participant
  // that stops reading must not make the server hold ever more for it.
  static constexpr std::int64_t kMaxUnsentBytes = std::int64_t{16} * 1024 * 1024;

  CServingSocket();
  ~CServingSocket() override;

  // What needs no connection, done while the thread waits for one: the archives, the
  // record framer and room for the greeting. m_pListeningSocket is set.
  void Prepare();
  // Joins the relay and sends the greeting straight into the accepted descriptor, in one
  // write that never waits, before the socket is attached: the newcomer reads it while
  // the attaching goes on. 0 when the server has stopped or the descriptor is no
  // connection; nothing is joined then.
  BOOL Greet(std::intptr_t descriptor, CRelayTarget* self);
  // Once attached: what the system did not take of the greeting goes out first. 1.
  BOOL Init();

  void OnReceive(int errorCode) override;
  // The participant closed: what it sent before still counts, then the thread ends.
  void OnClose(int errorCode) override;

  // Whole records relayed from another connection; cuts the participant off when its
  // unsent bytes would pass kMaxUnsentBytes.
  void WriteRelayed(const std::uint8_t* data, std::size_t size);
  void FlushRelayed();
  // The last thing on the thread: REC_TERMINATE (unless the participant was cut off),
  // then the archives go and the socket closes. Never waits on the participant for long.
  void End();

  // True once this connection neither reads nor writes relayed records any more.
  bool IsEnding() const { return m_bEnding; }

  CServingSocketThread* m_pThread = nullptr;
  CSocketFile* m_pFile = nullptr;
  CArchive* m_pArchiveIn = nullptr;
  CArchive* m_pArchiveOut = nullptr;
  CListeningSocket* m_pListeningSocket = nullptr;

 private:
  // Reads everything that has arrived, relaying whole records burst by burst.
  void DrainArrived();
  // Stops reading and relaying and ends the thread; cut drops what is queued unsent.
  void Finish(bool cut);

  CRelayTarget* m_pSelf = nullptr;
  std::unique_ptr<CRecordFramer> m_pFramer;
  std::vector<std::uint8_t> m_greeting;
  std::size_t m_nGreetingSent = 0;
  bool m_bEnding = false;
  bool m_bCut = false;
};
