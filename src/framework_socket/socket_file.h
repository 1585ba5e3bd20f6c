#pragma once
// The byte stream of a connected CSocket, as the archives see it. Reads take what has
// arrived and never wait; writes never wait either: what the system does not take at
// once is queued in Qt's buffer.

#include "framework_socket/socket.h"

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
  // Sends all count bytes: what the system takes at once goes to it now, the rest is
  // queued. On a connection that has gone away the bytes are dropped and HasFailed()
  // turns true; it never throws and never blocks.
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
