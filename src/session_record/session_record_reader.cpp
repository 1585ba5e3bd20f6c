/*
 * Reads a session record into memory and splits it into the entries a player applies. ReadFile
 * loads the bytes, Parse checks the header and ReadEntries walks the entries, whose bodies are
 * pointers into m_bytes and hold only as long as it is unchanged. Refuse ends a failed read with
 * an error and no entries. A record damaged or cut off after a usable start is still accepted,
 * with m_strNote saying what was left out.
 */
#include "session_record/session_record_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/translation.h"

namespace {

// Starts from the last byte, the highest: the bytes 02 01 give 0x01, then 0x0102, which is 258.
std::uint64_t LittleEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Times are counted from the start of the record: one with the top bit set was
// written as a negative number, before the record began.
constexpr std::uint64_t kTimeBound = std::uint64_t{1} << 63;

}  // namespace

// The entries go along with the bytes they point into, so nothing of a refused record can be
// played.
bool CSessionRecordReader::Refuse(std::string why) {
  m_strError = std::move(why);
  m_entries.clear();
  m_bytes.clear();
  m_strNote.clear();
  return false;
}

bool CSessionRecordReader::Parse(std::vector<std::uint8_t> bytes, const std::string& name) {
  using namespace SessionRecord;
  m_bytes = std::move(bytes);
  m_entries.clear();
  m_display = SessionDisplay{};
  m_strError.clear();
  m_strNote.clear();
  // The size is tested first, so that neither the comparison nor the version, bytes 8 to 11, is
  // read past the end.
  if (m_bytes.size() < kHeaderBytes || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0)
    return Refuse(FillIn(TranslateText("CSessionRecordReader", "%1 is not a session record"), {name}));
  const auto version = static_cast<std::uint32_t>(LittleEndian(m_bytes.data() + 8, 4));
  if (version < kOldestVersion || version > kVersion)
    return Refuse(FillIn(TranslateText("CSessionRecordReader",
                                       "%1 is a session record of version %2; this version of Quorvel plays "
                                       "versions %3 to %4 only"),
                         {name, std::to_string(version), std::to_string(kOldestVersion), std::to_string(kVersion)}));
  const bool whole = ReadEntries(version);
  // A record is played from its first picture on: without one there is nothing to show.
  if (m_entries.empty() && !whole)
    return Refuse(FillIn(TranslateText("CSessionRecordReader", "%1 is damaged at its first entry"), {name}));
  // Empty here means the entries were sound but none was a picture or a change: display and place
  // entries are not kept in m_entries.
  if (m_entries.empty() || m_entries.front().kind != Kind::picture)
    return Refuse(FillIn(m_entries.empty() ? TranslateText("CSessionRecordReader", "%1 holds no picture")
                                           : TranslateText("CSessionRecordReader", "%1 does not begin with a picture"),
                         {name}));
  if (!whole)
    m_strNote = FillIn(TranslateText("CSessionRecordReader", "%1 is damaged after %2 entries; the rest is left out"),
                       {name, std::to_string(m_entries.size())});
  else if (m_nRead < m_bytes.size())
    m_strNote =
        FillIn(TranslateText("CSessionRecordReader",
                             "%1 ends inside an entry (cut off while it was written); it plays up to the entry before"),
               {name});
  return true;
}

// Answers false for an entry that breaks the format and true otherwise, even when the last entry
// is cut short. m_nRead then stays at the end of the last whole entry, which is how Parse notices
// the cut.
bool CSessionRecordReader::ReadEntries(std::uint32_t version) {
  using namespace SessionRecord;
  const auto lastKind = static_cast<std::uint8_t>(version >= 2 ? Kind::place : Kind::change);
  std::size_t pos = kHeaderBytes;
  std::uint64_t last = 0;
  std::uint64_t place = 0;     // of the next entry
  bool placed = false;         // by a place entry
  m_nRead = pos;
  // pos never passes the end, as an entry is stepped over only once its whole body is known to be
  // there; so the unsigned subtraction cannot wrap.
  while (m_bytes.size() - pos >= kEntryHeaderBytes) {
    const std::uint8_t* p = m_bytes.data() + pos;
    const std::uint64_t ms = LittleEndian(p, 8);
    const std::uint8_t kind = p[8];
    const std::uint64_t size = LittleEndian(p + 9, 4);
    // Equal times are allowed, a step back is not. In a version 1 record the kinds 2 and 3 count
    // as damage.
    if (kind > lastKind || size > kMaxEntryBytes || ms < last || ms >= kTimeBound) return false;
    if ((kind == static_cast<std::uint8_t>(Kind::display) && size != 1) ||
        (kind == static_cast<std::uint8_t>(Kind::place) && size != 8))
      return false;
    if (m_bytes.size() - pos - kEntryHeaderBytes < size) break;
    const std::uint8_t* body = p + kEntryHeaderBytes;
    switch (static_cast<Kind>(kind)) {
      case Kind::display:
        m_display = SessionDisplay::FromBits(body[0]);
        break;
      case Kind::place:
        place = LittleEndian(body, 8);
        placed = true;
        break;
      case Kind::picture:
      case Kind::change:
        // After an entry placed at 7, one without a place entry gets 8. The very first keeps the
        // initial 0, and of two place entries in a row the later counts.
        if (!placed && !m_entries.empty()) place = m_entries.back().place + 1;
        m_entries.push_back(Entry{ms, static_cast<Kind>(kind), body, static_cast<std::size_t>(size), place});
        placed = false;
        break;
    }
    last = ms;
    pos += kEntryHeaderBytes + size;
    m_nRead = pos;
  }
  return true;
}

bool CSessionRecordReader::ReadFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file)
    return Refuse(
        FillIn(TranslateText("CSessionRecordReader", "%1 could not be read: %2"), {path, std::strerror(errno)}));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  // fread answers 0 at the end of the file and on an error alike; only ferror tells them apart.
  if (std::ferror(file.get()))
    return Refuse(
        FillIn(TranslateText("CSessionRecordReader", "%1 could not be read: %2"), {path, std::strerror(errno)}));
  return Parse(std::move(bytes), path);
}
