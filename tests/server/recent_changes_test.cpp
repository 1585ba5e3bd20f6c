#include "server/recent_changes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using Clock = CRecentChanges::Clock;
using Written = CRecentChanges::Written;

const Clock::time_point kStart{};
Clock::time_point At(int ms) { return kStart + std::chrono::milliseconds(ms); }

CellRect Cell(int x, int y) { return CellRect{x, y, x + 1, y + 1}; }

std::vector<CellRect> Fixes(CRecentChanges& log, int ms, const void* peer, std::uint64_t joinSeq,
                            std::vector<Written> records) {
  return log.Corrections(At(ms), peer, joinSeq, records);
}

bool Same(const CellRect& a, const CellRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Contains(const CellRect& outer, const CellRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

int peers[60];

}  // namespace

// A crowd writing apart, far more than one sender's log holds: nobody is ever corrected
// for its own cells, and a record on another's cells is corrected within itself.
TEST(RecentChanges, ACrowdWritingApartIsNeverCorrectedForItsOwnCells) {
  CRecentChanges log(80, 60);
  std::uint64_t seq = 0;
  for (int round = 0; round < 40; ++round)
    for (int p = 0; p < 60; ++p)
      log.AddCells(At(round), ++seq, Cell((round * 7) % 80, p), &peers[p]);
  for (int p = 0; p < 60; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(Fixes(log, 50, &peers[p], 0, {{CellRect{0, p, 80, p + 1}, false}}).empty());
  }
  const auto fixes = Fixes(log, 50, &peers[0], 0, {{CellRect{0, 5, 80, 6}, false}, {Cell(3, 0), false}});
  ASSERT_EQ(fixes.size(), 1u);
  EXPECT_TRUE(Contains(CellRect{0, 5, 80, 6}, fixes[0]));
}

// Whatever a full log merges, every cell another sent is still corrected.
TEST(RecentChanges, AFullLogStillCoversEveryCellSent) {
  CRecentChanges log(80, 25);
  std::vector<CellRect> sent;
  std::uint64_t seq = 0;
  for (int i = 0; i < 70; ++i) {
    sent.push_back(Cell((i * 37) % 80, (i * 11) % 25));
    log.AddCells(At(i), ++seq, sent.back(), &peers[1]);
  }
  for (const CellRect& c : sent) {
    const auto fixes = Fixes(log, 100, &peers[2], 0, {{c, false}});
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_TRUE(Same(fixes[0], c));
  }
}

struct Case {
  const char* what;
  int askMs;
  std::uint64_t joinSeq;
  const void* only;   // the change was a correction to this peer alone
  bool insert;        // the change was an inserted row at row 4
  std::optional<CellRect> expected;
};

// One change by peers[1] numbered 5 at time 0 (cell 2,4 or a row inserted at 4), asked
// about by peers[2] writing cell 2,4 (or 2,10, below the row).
TEST(RecentChanges, WhoWasSentWhat) {
  const Case cases[] = {
      {"another's cell", 100, 0, nullptr, false, Cell(2, 4)},
      {"joined after it: in its greeting", 100, 5, nullptr, false, std::nullopt},
      {"past the window", CRecentChanges::kWindowMs + 1, 0, nullptr, false, std::nullopt},
      {"a correction to it, whenever it joined", 100, 9, &peers[2], false, Cell(2, 4)},
      {"a correction to somebody else", 100, 0, &peers[3], false, std::nullopt},
      {"a row inserted above: everything from there down", 100, 0, nullptr, true, CellRect{0, 10, 80, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecentChanges log(80, 25);
    if (c.insert) log.AddInsertRow(At(0), 5, 4, &peers[1]);
    else log.AddCells(At(0), 5, Cell(2, 4), &peers[1], c.only);
    const auto fixes = Fixes(log, c.askMs, &peers[2], c.joinSeq, {{c.insert ? Cell(2, 10) : Cell(2, 4), false}});
    ASSERT_EQ(fixes.size(), c.expected ? 1u : 0u);
    if (c.expected) {
      EXPECT_TRUE(Same(fixes[0], *c.expected));
    }
  }
}

// A peer that left is sent nothing more: its corrections go with it.
TEST(RecentChanges, APeerThatLeftTakesItsCorrectionsWithIt) {
  CRecentChanges log(80, 25);
  log.AddCells(At(0), 1, Cell(1, 1), nullptr, &peers[4]);
  log.Forget(&peers[4]);
  EXPECT_TRUE(Fixes(log, 10, &peers[4], 0, {{Cell(1, 1), false}}).empty());
}
