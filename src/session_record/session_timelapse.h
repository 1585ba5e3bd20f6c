#pragma once
// A session record as the frames of its timelapse: the moments CSessionFrames plans,
// each the picture as it stood then, drawn from the top-left corner on blank cells of
// the largest size the picture takes in the record, so the animation grows and shrinks
// with the picture.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "session_record/session_frames.h"
#include "session_record/session_player.h"

class CCellGrid;
class CSessionRecordReader;

class CSessionTimelapse {
 public:
  // reader must outlive the timelapse.
  CSessionTimelapse(const CSessionRecordReader& reader, unsigned speed, std::size_t maxFrames);
  ~CSessionTimelapse();

  // The largest width and height the picture takes (a resize is a picture entry, whose
  // REC_SIZE comes first); 0 x 0 in a record of no cells.
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  std::size_t Frames() const { return m_frames.size(); }
  // Frame index, at least 1 x 1 cells, and how long it shows. Fastest asked in order.
  const CCellGrid& Frame(std::size_t index, std::uint32_t& delayMs);

 private:
  CSessionPlayer m_player;
  std::vector<SessionFrame> m_frames;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::unique_ptr<CCellGrid> m_grid;
};
