/*
 * Names a served file's journal, opens it for writing, and decides at a start whether its last
 * picture replaces the one read from the file. Pictures are compared in encoded form, so the one
 * served, the journal's first and its last can be matched byte for byte. Restore only reads the
 * journal and reports; using the picture it returns is left to the caller.
 */
#include "session_server/session_journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/translation.h"
#include "model/cell_grid.h"
#include "model/row_cell_grid.h"
#include "records/record_encoder.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffix = ".quorvel-journal";

// The picture as a greeting travels, and as a picture entry holds it.
std::vector<std::uint8_t> Whole(const CCellGrid& grid) {
  std::vector<std::uint8_t> out;
  CRecordEncoder::AppendSize(out, grid.width, grid.height);
  CRecordEncoder::AppendCells(out, CellRect{0, 0, grid.width, grid.height},
                              [&grid](int x, int y) { return grid.GetCell(x, y); });
  return out;
}

// FNV-1a: a short name that two paths share only by a rare chance.
std::string Hash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Every missing folder down to folder, made for this user alone as the state folder
// should be; false with errno set when one cannot be made.
bool MakeFolders(const fs::path& folder) {
  // A relative path runs out of parents here, which ends the recursion.
  if (folder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (!MakeFolders(folder.parent_path())) return false;
  // Another process may make the folder between the check and mkdir, so EEXIST counts as success.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string CSessionJournal::Changes(std::uint64_t n) {
  return FillIn(n == 1 ? TranslateText("CSessionJournal", "%1 change") : TranslateText("CSessionJournal", "%1 changes"),
                {std::to_string(n)});
}

std::string CSessionJournal::BesideFile(const std::string& file) {
  const fs::path path(file);
  return (path.parent_path() / ("." + path.filename().string() + kSuffix)).string();
}

std::string CSessionJournal::InStateFolder(const std::string& file) {
  std::string folder;
  // A relative XDG_STATE_HOME is passed over and HOME is tried instead.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  std::error_code ec;
  // Resolving links and dots gives one file the same hash however its path is spelt; the weak form
  // also accepts a file that does not exist yet.
  fs::path whole = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (whole.empty()) whole = file;
  return folder + "/Quorvel/journal/" + fs::path(file).filename().string() + "-" + Hash(whole.string()) + kSuffix;
}

CSessionRecordWriter::Taken CSessionJournal::Open(const SessionDisplay& display, CSessionRecordWriter::Failed failed,
                                                  std::string& error) {
  // CSessionRecordWriter::OpenJournal takes a missing file as success, so a missing folder would
  // otherwise show only when the first entry is written.
  if (!MakeFolders(fs::path(m_strPath).parent_path())) {
    error = FillIn(TranslateText("CSessionJournal", "the session's journal could not be written to %1: %2"),
                   {m_strPath, std::strerror(errno)});
    return CSessionRecordWriter::Taken::failed;
  }
  m_recorder.SetFailed(std::move(failed));
  return m_recorder.OpenJournal(m_strPath, error, display);
}

// The checks run in order: no journal or an equal end picture returns null without a note, while
// an unreadable journal, an empty file name or a newer file returns null with one. changes stays 0
// on each of these paths.
std::unique_ptr<CCellGrid> CSessionJournal::Restore(const std::string& file, const CCellGrid& picture,
                                                    std::uint64_t& changes, std::string& note) const {
  changes = 0;
  note.clear();
  std::error_code ec;
  if (!fs::exists(m_strPath, ec)) return nullptr;
  CSessionRecordReader reader;
  if (!reader.ReadFile(m_strPath)) {
    note = FillIn(TranslateText("CSessionJournal", "%1; it was not applied"), {reader.Error()});
    return nullptr;
  }
  CSessionPlayer player(reader);
  // No entry can be later than this time, so the player gives the last picture.
  const CCellGrid& end = player.At(UINT64_MAX);
  const std::vector<std::uint8_t> served = Whole(picture);
  if (Whole(end) == served) return nullptr;  // nothing the file lacks

  // There is a first entry, since the reader refuses a record that does not begin with a picture.
  const CSessionRecordReader::Entry& first = reader.Entries().front();
  // The sizes are compared first because std::equal reads served.size() bytes from the entry.
  const bool fromFile = first.size == served.size() && std::equal(served.begin(), served.end(), first.records);
  // A journal that did not begin from the file holds at least the change between them.
  const std::uint64_t counted = std::max<std::uint64_t>(reader.Entries().back().place - first.place, 1);
  // The count is the distance between the last and first places: 10 to 14 gives 4, while equal
  // places still give 1.
  if (file.empty()) {
    note = FillIn(TranslateText("CSessionJournal",
                                "the journal %1 holds %2 that were not applied: the picture served is not its "
                                "file as it was saved"),
                  {m_strPath, Changes(counted)});
    return nullptr;
  }
  // Times matter only when the journal began from another picture. Equal times count for the file,
  // as the order of the two writes is then unknown.
  if (!fromFile && fs::exists(file, ec) && fs::last_write_time(m_strPath, ec) <= fs::last_write_time(file, ec)) {
    note = FillIn(TranslateText("CSessionJournal",
                                "the journal %1 holds %2 made before %3 was last changed; they were not applied"),
                  {m_strPath, Changes(counted), file});
    return nullptr;
  }
  // The player ends with this call, so the caller gets a grid of its own.
  auto grid = std::make_unique<CRowCellGrid>(0, 0);
  grid->CopyFrom(end);
  changes = counted;
  return grid;
}
