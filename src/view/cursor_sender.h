#pragma once
// Tells the others where this copy's cursor and selection are: at once when they change
// after a quiet spell, then at most once every kIntervalMs with the latest state, and
// never the same state twice to the same connection.

#include <QObject>
#include <QTimer>
#include <functional>

#include "model/cell.h"

class CCursorSender : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 50;
  struct State {
    int col = -1, row = -1;
    CellRect selection{};
    bool operator==(const State& o) const {
      return col == o.col && row == o.row && selection.left == o.selection.left &&
             selection.top == o.selection.top && selection.right == o.selection.right &&
             selection.bottom == o.selection.bottom;
    }
  };
  // send answers whether the state went out (false while nobody can be told).
  using Send = std::function<bool(const State&)>;

  explicit CCursorSender(Send send, QObject* parent = nullptr);

  // The cursor or selection as it stands now.
  void Note(const State& state);
  bool IsPending() const { return m_bPending; }

 private:
  void SendPending();

  Send m_send;
  QTimer m_timer;
  State m_sent;
  State m_pending;
  bool m_bPending = false;
};
