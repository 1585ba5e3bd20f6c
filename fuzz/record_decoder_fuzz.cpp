// Any bytes as the record stream a peer sends, after a 2-byte header (where to split the
// input, how much work a slice may take). A plain model reads the stream as a client and
// as a server and says which fields each reports, and what a client's picture looks like
// after them. Against it:
//   - a client decoder fed everything at once, and one fed in two arrivals and in slices
//     of bounded work as the connection feeds it, both applying to an 80x200 picture: the
//     fields reported, the final picture (cell by cell) and the repaints (each on the
//     picture) must match the model and each other;
//   - a server decoder fed in two arrivals: its fields must match the server model.
// Every size the client accepts must be one the model accepts (what the picture may cost
// is bounded by its rows as well as its cells). Sizes up to the largest accepted are
// decoded; applying them is skipped only when all the resizes of one input would cost
// more than kFuzzMaxCost cells, so that the fuzzer keeps its speed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "records/record_handler.h"
#include "records/records.h"

namespace {

constexpr std::int64_t kFuzzMaxCost = std::int64_t{1} * 1024 * 1024;
constexpr int kGridWidth = 80;
constexpr int kGridHeight = 200;

// One field as a decoder reports it.
struct Event {
  enum Kind : std::int32_t { kSize, kBegin, kCell, kEnd, kInsert, kTerminate, kUnknown } kind;
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  bool operator==(const Event& o) const {
    return kind == o.kind && a == o.a && b == o.b && c == o.c && d == o.d;
  }
};

struct ModelResult {
  std::vector<Event> events;
  bool failed = false;  // a size was refused: nothing after it is read
};

std::int32_t Int(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                   (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}

// A picture a peer may ask for, worked out afresh: no side and no more cells than 64 Mi,
// and what it costs (its cells, and 32 cells for each row's own allocation) no more than
// 64 Mi cells and the rows of a 64 Ki-row picture.
bool ModelAccepts(std::int32_t width, std::int32_t height) {
  constexpr std::int64_t k64Mi = std::int64_t{64} * 1024 * 1024;
  if (width < 0 || height < 0 || width > k64Mi || height > k64Mi) return false;
  const std::int64_t w = width, h = height;
  return w * h <= k64Mi && h * (w + 32) <= k64Mi + std::int64_t{64} * 1024 * 32;
}

// The record stream read by the book: tag, fields, cells row by row; a client reads a
// REC_SIZE's fields, a server takes its tag alone. Fields of a record cut short by the end
// of the input are reported as far as they are complete.
ModelResult ReadByTheBook(const std::uint8_t* data, std::size_t size, bool client) {
  ModelResult out;
  std::size_t pos = 0;
  const auto have = [&](std::size_t n) { return size - pos >= n; };
  while (have(4)) {
    const std::int32_t tag = Int(data + pos);
    pos += 4;
    if (tag == REC_TERMINATE) {
      out.events.push_back({Event::kTerminate});
    } else if (tag == REC_SIZE && client) {
      if (!have(8)) break;
      const std::int32_t w = Int(data + pos), h = Int(data + pos + 4);
      pos += 8;
      if (!ModelAccepts(w, h)) {
        out.failed = true;
        break;
      }
      out.events.push_back({Event::kSize, w, h});
    } else if (tag == REC_CELLS) {
      if (!have(16)) break;
      const std::int32_t l = Int(data + pos), t = Int(data + pos + 4);
      const std::int32_t r = Int(data + pos + 8), b = Int(data + pos + 12);
      pos += 16;
      out.events.push_back({Event::kBegin, l, t, r, b});
      if (r <= l || b <= t) {
        out.events.push_back({Event::kEnd, l, t, r, b});
        continue;
      }
      const std::int64_t w = std::int64_t{r} - l, h = std::int64_t{b} - t;
      const __int128 total = static_cast<__int128>(w) * h;
      __int128 index = 0;
      while (index < total && have(2)) {
        const auto x = static_cast<std::int32_t>(l + static_cast<std::int64_t>(index % w));
        const auto y = static_cast<std::int32_t>(t + static_cast<std::int64_t>(index / w));
        out.events.push_back({Event::kCell, x, y, data[pos] | (data[pos + 1] << 8)});
        pos += 2;
        ++index;
      }
      if (index < total) break;
      out.events.push_back({Event::kEnd, l, t, r, b});
    } else if (tag == REC_INSERT_ROW) {
      if (!have(4)) break;
      out.events.push_back({Event::kInsert, Int(data + pos)});
      pos += 4;
    } else {
      out.events.push_back({Event::kUnknown, tag});
    }
  }
  return out;
}

// The picture after the model's fields: a size blanks all, cells land where they lie on
// the picture, an inserted row pushes the rows below it down and the last one out.
// Kept as the grid keeps its rows (attribute, character per cell), so that comparing the
// two is one memcmp a row: comparing cell by cell would cost more than the decoding.
struct ModelPicture {
  std::int64_t width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  ModelPicture() { Blank(kGridWidth, kGridHeight); }
  void Blank(std::int64_t w, std::int64_t h) {
    width = w;
    height = h;
    bytes.resize(static_cast<std::size_t>(2 * w * h));
    if (bytes.empty()) return;
    std::uint8_t* p = bytes.data();
    for (std::int64_t x = 0; x < w; ++x) {
      p[2 * x] = static_cast<std::uint8_t>(kBlankAttribute);
      p[2 * x + 1] = static_cast<std::uint8_t>(kBlankCharacter);
    }
    for (std::int64_t y = 1; y < h; ++y) std::memcpy(p + 2 * w * y, p, static_cast<std::size_t>(2 * w));
  }
  void Apply(const Event& e) {
    switch (e.kind) {
      case Event::kSize:
        Blank(e.a, e.b);
        break;
      case Event::kCell:
        if (e.a >= 0 && e.b >= 0 && e.a < width && e.b < height) {
          std::uint8_t* p = bytes.data() + 2 * (e.b * width + e.a);
          p[0] = static_cast<std::uint8_t>(CellAttribute(static_cast<cell>(e.c)));
          p[1] = static_cast<std::uint8_t>(CellCharacter(static_cast<cell>(e.c)));
        }
        break;
      case Event::kInsert:
        if (e.a >= 0 && e.a < height) {
          // Rows from e.a down move one row on; the last falls off; the new one is blank.
          std::uint8_t* at = bytes.data() + 2 * width * e.a;
          std::memmove(at + 2 * width, at, static_cast<std::size_t>(2 * width * (height - 1 - e.a)));
          for (std::int64_t x = 0; x < width; ++x) {
            at[2 * x] = static_cast<std::uint8_t>(kBlankAttribute);
            at[2 * x + 1] = static_cast<std::uint8_t>(kBlankCharacter);
          }
        }
        break;
      default:
        break;
    }
  }
};

// Logs every field and passes it on (with the pauses asked for) to next, when given.
class CLoggingHandler : public CRecordHandler {
 public:
  explicit CLoggingHandler(CRecordHandler* next = nullptr) : m_pNext(next) {}
  void OnSize(std::int32_t w, std::int32_t h) override {
    events.push_back({Event::kSize, w, h});
    if (m_pNext) m_pNext->OnSize(w, h);
  }
  void OnCellsBegin(const CellRect& r) override {
    events.push_back({Event::kBegin, r.left, r.top, r.right, r.bottom});
    if (m_pNext) m_pNext->OnCellsBegin(r);
  }
  void OnCell(int x, int y, cell v) override {
    events.push_back({Event::kCell, x, y, v});
    if (m_pNext) m_pNext->OnCell(x, y, v);
  }
  void OnCellsEnd(const CellRect& r) override {
    events.push_back({Event::kEnd, r.left, r.top, r.right, r.bottom});
    if (m_pNext) m_pNext->OnCellsEnd(r);
  }
  void OnInsertRow(std::int32_t row) override {
    events.push_back({Event::kInsert, row});
    if (m_pNext) m_pNext->OnInsertRow(row);
  }
  void OnTerminate() override {
    events.push_back({Event::kTerminate});
    if (m_pNext) m_pNext->OnTerminate();
  }
  void OnUnknownTag(std::int32_t tag) override {
    events.push_back({Event::kUnknown, tag});
    if (m_pNext) m_pNext->OnUnknownTag(tag);
  }
  bool ShouldPause() const override { return m_pNext && m_pNext->ShouldPause(); }
  void OnFeedEnd() override {
    if (m_pNext) m_pNext->OnFeedEnd();
  }
  std::vector<Event> events;

 private:
  CRecordHandler* m_pNext;
};

// One arrival, fed on after a REC_TERMINATE (which leaves the decoder ready for the next
// record) and, when slice is given, in slices of that much work as the connection does.
CRecordDecoder::Status FeedArrival(CRecordDecoder& decoder, const std::uint8_t* data,
                                   std::size_t size, CRecordApplier* sliced = nullptr,
                                   std::int64_t slice = 0) {
  for (;;) {
    if (sliced) sliced->BeginSlice(slice);
    const CRecordDecoder::Result r = decoder.Feed(data, size);
    if (r.consumed > size) __builtin_trap();
    if (r.status == CRecordDecoder::Status::kContinue && r.consumed != size) __builtin_trap();
    if (r.status == CRecordDecoder::Status::kPaused) {
      // Only when asked, only between records, and never before a first record.
      if (!sliced || !sliced->ShouldPause() || !decoder.IsBetweenRecords() || r.consumed == 0)
        __builtin_trap();
      // A slice stops at its bound, give or take the last record's work.
      if (sliced->WorkSpent() > slice + kMaxPictureCost + 2 * 65536) __builtin_trap();
    } else if (r.status != CRecordDecoder::Status::kTerminated) {
      return r.status;
    } else if (r.consumed == 0) {
      __builtin_trap();  // a terminate takes at least the last byte of its tag
    }
    data += r.consumed;
    size -= r.consumed;
    if (size == 0) return CRecordDecoder::Status::kContinue;
  }
}

// Blank at the starting size again. Building a grid afresh for every input would cost more
// than decoding it, so a grid still at that size is blanked row by row instead.
void ResetGrid(CRowCellGrid& grid) {
  if (grid.width != kGridWidth || grid.height != kGridHeight) {
    grid.Resize(kGridWidth, kGridHeight);
    return;
  }
  static const std::vector<std::uint8_t> blankRow = [] {
    std::vector<std::uint8_t> row(2 * kGridWidth);
    for (std::size_t i = 0; i < row.size(); i += 2) {
      row[i] = static_cast<std::uint8_t>(CellAttribute(kBlankCell));
      row[i + 1] = static_cast<std::uint8_t>(CellCharacter(kBlankCell));
    }
    return row;
  }();
  for (auto& row : grid.rows) std::memcpy(row.get(), blankRow.data(), blankRow.size());
}

// Records the repaints the core asks for, each of which must lie on the picture.
class CRepaintLog : public CDocumentCore::Host {
 public:
  explicit CRepaintLog(const CDocumentCore& core) : m_core(core) {}
  void SetModified() override {}
  void RepaintCells(const CellRect& r) override {
    const CCellGrid& grid = *m_core.GetPicture()->grid;
    if (r.left < 0 || r.top < 0 || r.right > grid.width || r.bottom > grid.height ||
        r.left > r.right || r.top > r.bottom)
      __builtin_trap();
    repaints.push_back(r);
  }
  void RepaintAll() override { __builtin_trap(); }
  std::vector<CellRect> repaints;

 private:
  const CDocumentCore& m_core;
};

// A document with one picture, made once: a picture loads its font from disk.
CDocumentCore& StaticCore() {
  auto* core = new CDocumentCore;
  core->TakePicture(std::make_unique<CPicture>(TheScreenMode(), kGridWidth, kGridHeight),
                    CDocumentCore::Origin::kOpened);
  return *core;
}

struct Client {
  explicit Client(CDocumentCore& c) : core(c), log(c) {
    ResetGrid(Grid());
    core.SetHost(&log);
  }
  ~Client() {
    core.SetHost(nullptr);
    // Back at the starting size before the input ends: as many rows freed as allocated,
    // or the fuzzer takes the static picture for a leak and searches memory every time.
    ResetGrid(Grid());
  }
  CRowCellGrid& Grid() const { return static_cast<CRowCellGrid&>(*core.GetPicture()->grid); }

  CDocumentCore& core;
  CRepaintLog log;
  CRecordApplier applier{&core};
  CLoggingHandler fields{&applier};
  CRecordDecoder decoder{fields, CRecordDecoder::Role::kClient};
};

bool SameRect(const CellRect& a, const CellRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool LooksLike(const Client& c, const ModelPicture& model) {
  const CRowCellGrid& grid = c.Grid();
  if (grid.width != model.width || grid.height != model.height) return false;
  if (grid.rows.size() != static_cast<std::size_t>(grid.height)) return false;
  const std::size_t rowBytes = 2 * static_cast<std::size_t>(grid.width);
  for (std::size_t y = 0; y < grid.rows.size(); ++y)
    if (rowBytes != 0 && std::memcmp(grid.rows[y].get(), model.bytes.data() + y * rowBytes, rowBytes) != 0)
      return false;
  return true;
}

bool SameRepaints(const Client& a, const Client& b) {
  if (a.log.repaints.size() != b.log.repaints.size()) return false;
  for (std::size_t i = 0; i < a.log.repaints.size(); ++i)
    if (!SameRect(a.log.repaints[i], b.log.repaints[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t rest = size - 2;
  const std::size_t split = rest == 0 ? 0 : data[0] % (rest + 1);
  // From one cell's work a slice to more than a big picture's.
  const std::int64_t slice = std::int64_t{1} << (data[1] % 24);
  data += 2;
  size = rest;

  // The server: REC_SIZE is a tag like any unknown one.
  {
    const ModelResult model = ReadByTheBook(data, size, false);
    CLoggingHandler fields;
    CRecordDecoder server(fields, CRecordDecoder::Role::kServer);
    if (FeedArrival(server, data, split) == CRecordDecoder::Status::kProtocolError) __builtin_trap();
    if (FeedArrival(server, data + split, size - split) == CRecordDecoder::Status::kProtocolError)
      __builtin_trap();
    if (!(fields.events == model.events)) __builtin_trap();
  }

  const ModelResult model = ReadByTheBook(data, size, true);
  std::int64_t cost = 0;
  for (const Event& e : model.events)
    if (e.kind == Event::kSize) cost += PictureCost(e.a, e.b);
  if (cost > kFuzzMaxCost) {
    // Too dear to apply: the decoder alone, with nothing behind it.
    CLoggingHandler fields;
    CRecordDecoder decoder(fields, CRecordDecoder::Role::kClient);
    const CRecordDecoder::Status status = FeedArrival(decoder, data, size);
    if ((status == CRecordDecoder::Status::kProtocolError) != model.failed) __builtin_trap();
    if (!(fields.events == model.events)) __builtin_trap();
    return 0;
  }

  ModelPicture picture;
  for (const Event& e : model.events) picture.Apply(e);

  static CDocumentCore& wholeCore = StaticCore();
  static CDocumentCore& partsCore = StaticCore();
  Client whole(wholeCore);
  const CRecordDecoder::Status wholeStatus = FeedArrival(whole.decoder, data, size);
  if ((wholeStatus == CRecordDecoder::Status::kProtocolError) != model.failed) __builtin_trap();
  if (!(whole.fields.events == model.events) || !LooksLike(whole, picture)) __builtin_trap();
  if (!whole.applier.IsSound()) __builtin_trap();

  Client parts(partsCore);
  FeedArrival(parts.decoder, data, split, &parts.applier, slice);
  // Fed on even after a protocol error, which must then take nothing more.
  const CRecordDecoder::Status partsStatus =
      FeedArrival(parts.decoder, data + split, size - split, &parts.applier, slice);
  if (partsStatus != wholeStatus || !(parts.fields.events == model.events)) __builtin_trap();
  if (!LooksLike(parts, picture) || !SameRepaints(whole, parts)) __builtin_trap();
  if (whole.decoder.IsBetweenRecords() != parts.decoder.IsBetweenRecords()) __builtin_trap();
  return 0;
}
