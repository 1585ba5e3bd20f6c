#pragma once
// This copy's side of the wire extension, for one connection. It announces the extension
// first thing, and from then keeps the copy's own records until the server confirms them,
// with the picture as the server has confirmed it (the shadow, fed every record that
// arrives). Once the server has answered, what arrives is laid under the records still
// unconfirmed, in order, so the copy shows the server's order of things at every step
// without a flicker; each record goes once it is confirmed. Without an answer (a server
// of the original records) nothing is laid over and the copy behaves as one that never
// announced. The extension's other records fill the presence model.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/cell.h"
#include "records/extension_reader.h"
#include "records/grid_applier.h"
#include "records/record_handler.h"

class CDocumentCore;
class CRowCellGrid;

class CSharingSession {
 public:
  // The most own records kept unconfirmed; past it exactness is given up for this
  // connection (a server that confirms nothing, or one far behind).
  static constexpr std::size_t kMaxPendingBytes = std::size_t{8} << 20;

  explicit CSharingSession(CDocumentCore& core);
  ~CSharingSession();

  // A connection starts: the announcement to send first.
  std::vector<std::uint8_t> Start(const std::string& alias);
  // The connection ended, or no answer came: back to the original records alone.
  void Stop();
  bool Speaking() const { return m_state == State::kSpeaking; }
  int OwnId() const { return m_nOwnId; }

  // Records this copy sent.
  void Sent(const std::vector<std::uint8_t>& bytes);
  // What arrives, fed to the shadow as well as to the picture.
  CRecordHandler& Shadow();
  // An arriving record is whole (rect: its cells; insert: a row at rect.top).
  void Arrived(const CellRect& rect, bool insert);
  // A word the original records leave unassigned.
  void Word(std::uint32_t word);

  std::size_t PendingRecords() const { return m_pending.size(); }

 private:
  enum class State { kOff, kAwaiting, kSpeaking };
  void Handle(const CExtensionRecord& record);
  void Confirm(std::int64_t count);
  // The picture becomes the shadow with the unconfirmed records on top.
  void Rebuild();
  void Drop();

  CDocumentCore& m_core;
  State m_state = State::kOff;
  int m_nOwnId = 0;
  CExtensionReader m_reader;
  std::unique_ptr<CRowCellGrid> m_pShadow;
  CGridApplier m_shadowApplier;  // keeps the shadow as every record that arrives leaves it
  struct Pending {
    std::vector<std::uint8_t> bytes;
    bool insert;
  };
  std::deque<Pending> m_pending;
  std::size_t m_nPendingBytes = 0;
  int m_nPendingInserts = 0;
  bool m_bOverflowed = false;
};
