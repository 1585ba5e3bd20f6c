#pragma once
// A recorded session played back: the picture as it stood at any time of the record.
// Going forward applies the entries in between; going back starts again from the last
// whole picture before that time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CCellGrid;
class CSessionRecordReader;

class CSessionPlayer {
 public:
  // reader must outlive the player.
  explicit CSessionPlayer(const CSessionRecordReader& reader);
  ~CSessionPlayer();

  // The time of the last entry, in milliseconds.
  std::uint64_t Duration() const;
  // The distinct times at which the picture changed, in order.
  std::vector<std::uint64_t> Moments() const;

  // The picture once every entry up to ms (inclusive) is applied; the first picture at
  // least.
  const CCellGrid& At(std::uint64_t ms);
  const CCellGrid& Grid() const { return *m_grid; }

 private:
  void Apply(std::size_t index);

  const CSessionRecordReader& m_reader;
  std::unique_ptr<CCellGrid> m_grid;
  std::size_t m_nApplied = 0;  // entries applied so far, from the first
};
