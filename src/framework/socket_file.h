#pragma once
// The byte stream of a connected CSocket, as the archives see it. Reads take what has
// arrived and never wait; writes are queued in Qt's buffer and never wait either.

#include "framework/socket.h"

class CSocketFile {
 public:
  // bArchiveCompatible is kept for the callers' sake; this file is always usable by
  // an archive.
  explicit CSocketFile(CSocket* pSocket, BOOL bArchiveCompatible = 1);
  CSocketFile(const CSocketFile&) = delete;
  CSocketFile& operator=(const CSocketFile&) = delete;
  virtual ~CSocketFile();

  // Up to count bytes of what has arrived; 0 when nothing is there or the socket is gone.
  virtual unsigned Read(void* buffer, unsigned count);
  // Queues all count bytes for sending. On a connection that has gone away the bytes are
  // dropped and HasFailed() turns true; it never throws and never blocks.
  virtual void Write(const void* buffer, unsigned count);
  // Hands queued bytes to the system now, as far as it takes them without waiting; the
  // event loop sends the rest.
  virtual void Flush();

  // True once a write found the connection gone.
  bool HasFailed() const { return m_bFailed; }
  CSocket* GetSocket() const { return m_pSocket; }

 private:
  CSocket* m_pSocket;
  bool m_bFailed = false;
};
