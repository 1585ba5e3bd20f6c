// Any bytes as a session record file, after a 1-byte header (where to cut the file, in
// 256ths). The reader must take them or refuse them with a message; the entries it lists
// must lie inside the bytes; the file cut short must list a prefix of the same entries
// (a cut record plays up to its last whole entry); and playing the entries forward, back
// to the start and to the end must stay on the picture. Pictures of more than 64 Ki cells
// are listed but not played, so that the fuzzer keeps its speed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/cell_grid.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"

namespace {

constexpr std::int64_t kFuzzMaxCells = 65536;

bool Playable(const CSessionRecordReader& reader) {
  for (const auto& entry : reader.Entries()) {
    if (entry.kind != SessionRecord::Kind::picture || entry.size < 12) continue;
    const std::uint8_t* p = entry.records;
    const std::int32_t tag = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    const std::int64_t w = static_cast<std::int32_t>(p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24);
    const std::int64_t h = static_cast<std::int32_t>(p[8] | p[9] << 8 | p[10] << 16 | static_cast<std::uint32_t>(p[11]) << 24);
    if (tag == 1 && (w < 0 || h < 0 || w * h > kFuzzMaxCells || w > kFuzzMaxCells || h > kFuzzMaxCells)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t cutAt = 1 + (size - 1) * data[0] / 256;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);

  CSessionRecordReader whole;
  if (!whole.Parse(bytes, "fuzz")) {
    if (whole.Error().empty() || !whole.Entries().empty()) std::abort();
    return 0;
  }
  for (const auto& entry : whole.Entries())
    if (entry.records < whole.Bytes().data() || entry.records + entry.size > whole.Bytes().data() + whole.Bytes().size())
      std::abort();

  CSessionRecordReader cut;
  const std::vector<std::uint8_t> shorter(data + 1, data + cutAt);
  if (cut.Parse(shorter, "cut")) {
    if (cut.Entries().size() > whole.Entries().size()) std::abort();
    for (std::size_t i = 0; i < cut.Entries().size(); ++i) {
      const auto& a = cut.Entries()[i];
      const auto& b = whole.Entries()[i];
      if (a.ms != b.ms || a.kind != b.kind || a.size != b.size) std::abort();
      if (a.records < cut.Bytes().data() || a.records + a.size > cut.Bytes().data() + cut.Bytes().size()) std::abort();
    }
  }

  if (!Playable(whole)) return 0;
  CSessionPlayer player(whole);
  const std::uint64_t end = player.Duration();
  for (std::uint64_t ms : {end / 2, std::uint64_t{0}, end, end / 3}) {
    const CCellGrid& grid = player.At(ms);
    if (grid.width < 0 || grid.height < 0) std::abort();
  }
  return 0;
}
