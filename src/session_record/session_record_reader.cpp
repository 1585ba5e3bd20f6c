/*
 * Splits the bytes of a session record into entries that can be replayed in order. ReadFile loads
 * the whole file and hands it to Parse, which checks the header and then walks the entries. The
 * entries hold pointers into m_bytes, so they last only until the next Parse. A bad header refuses
 * everything, while a bad or cut entry keeps those before it and leaves a note.
 */
#include "session_record/session_record_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Starts at the highest byte and shifts down to the first: 2C 01 00 00 gives 1, then 1 * 256 + 44
// = 300.
std::uint64_t LittleEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace

bool CSessionRecordReader::Parse(std::vector<std::uint8_t> bytes, const std::string& name) {
  using namespace SessionRecord;
  m_bytes = std::move(bytes);
  m_entries.clear();
  m_strError.clear();
  m_strNote.clear();
  if (m_bytes.size() < kHeaderBytes || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0) {
    m_strError = name + " is not a session record";
    m_bytes.clear();
    return false;
  }
  const auto version = static_cast<std::uint32_t>(LittleEndian(m_bytes.data() + 8, 4));
  if (version != kVersion) {
    m_strError = name + " is a session record of version " + std::to_string(version) +
                 "; this version of Quorvel plays version " + std::to_string(kVersion) + " only";
    m_bytes.clear();
    return false;
  }
  std::size_t pos = kHeaderBytes;
  std::uint64_t last = 0;
  while (pos < m_bytes.size()) {
    const std::size_t left = m_bytes.size() - pos;
    const std::uint8_t* p = m_bytes.data() + pos;
    if (left < kEntryHeaderBytes) break;
    const std::uint64_t ms = LittleEndian(p, 8);
    const std::uint8_t kind = p[8];
    const std::uint64_t size = LittleEndian(p + 9, 4);
    // A falling time counts as damage because the player stops counting at the first entry past
    // the requested time.
    if (kind > static_cast<std::uint8_t>(Kind::change) || size > kMaxEntryBytes || ms < last) {
      m_strNote = name + " is damaged after " + std::to_string(m_entries.size()) + " entries; the rest is left out";
      return true;
    }
    // The header check above keeps this subtraction from wrapping. With 20 bytes left, 7 follow
    // the entry header, so a size of 8 is cut off.
    if (left - kEntryHeaderBytes < size) break;
    m_entries.push_back(Entry{ms, static_cast<Kind>(kind), p + kEntryHeaderBytes, static_cast<std::size_t>(size)});
    last = ms;
    pos += kEntryHeaderBytes + size;
  }
  if (pos < m_bytes.size())
    m_strNote = name + " ends inside an entry (cut off while it was written); it plays up to the entry before";
  return true;
}

bool CSessionRecordReader::ReadFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    m_entries.clear();
    m_strError = path + " could not be read: " + std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) {
    m_entries.clear();
    m_strError = path + " could not be read: " + std::strerror(errno);
    return false;
  }
  return Parse(std::move(bytes), path);
}
