#pragma once
// A document with one recording view, connected through a real CClientSocket to the
// test's loopback peer. Message boxes go to a scripted modal service.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "doc/quorvel_doc.h"
#include "framework/view.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "net/client_socket.h"
#include "support/loopback_peer.h"
#include "support/scripted_modal_service.h"

// Counts what reaches the connection, outside the object: the connection may be gone
// once its OnReceive returns.
struct ReceiveStats {
  int notifications = 0;
  std::size_t bytes = 0;
  // The most bytes the connection held undecoded when a notification came.
  std::uint64_t mostHeld = 0;
  // Called at the first notification, before anything is decoded.
  std::function<void()> onFirst;
};

class CCountingClientSocket : public CClientSocket {
 public:
  CCountingClientSocket(CQuorvelDoc* doc, ReceiveStats* stats)
      : CClientSocket(&doc->Core(), [doc](const std::string& m) { doc->OnConnectionEnded(m); }),
        m_pStats(stats) {}
  void OnReceive(int errorCode) override;

 private:
  ReceiveStats* m_pStats;
};

class CRecordingView : public CView {
 public:
  void OnDraw(CDC*) override {}
  void OnInvalidateCells(const CellRect& rect) override { rects.push_back(rect); }
  std::vector<CellRect> rects;
};

class ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  CCellGrid& Grid() { return *doc.GetPicture()->grid; }
  CClientSocket* Client() { return doc.m_pClientSocket; }
  bool WaitUntilAlone();

  CScriptedModalService modal;
  CQuorvelDoc doc;
  CRecordingView view;
  CLoopbackPeer peer;
  ReceiveStats stats;
};

bool operator==(const CellRect& a, const CellRect& b);
void PrintTo(const CellRect& r, std::ostream* os);
