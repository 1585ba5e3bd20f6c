/*
 * Fills a list of fonts from the font files of one folder. Load collects and sorts the file names,
 * then LoadFile reads each file into memory and hands the bytes to a CTdfReader, whose fonts are
 * moved into m_fonts. A file that cannot be used adds a line to m_problems and the load goes on
 * with the next.
 */
#include "big_letters/big_letter_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/file.h"
#include "base/regular_file.h"
#include "base/translation.h"
#include "big_letters/tdf_reader.h"
#include "model/code_page_437.h"

namespace {

bool HasFontExtension(const std::string& name) {
  // Without this check, substr would be given a start that wraps round for a shorter name, and
  // would throw.
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".tdf";
}

// What stopped a file from being read, as a line that names it.
std::string Unreadable(const std::string& name, const CFileException& e) {
  if (e.m_cause == CFileException::notRegularFile)
    return FillIn(TranslateText("CBigLetterLibrary", "%1: it is not a regular file, so it was not read."), {name});
  return FileErrorMessage(e.m_cause, name);
}

std::string Lower(const std::string& s) {
  std::string out = s;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Replaces the results of any earlier load, even when it fails. False means the folder could not
// be opened; true can still come with problems and no fonts.
bool CBigLetterLibrary::Load(const std::string& folder) {
  m_strFolder = folder;
  m_fonts.clear();
  m_problems.clear();
  std::error_code ec;
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) {
    m_problems.push_back(
        FillIn(TranslateText("CBigLetterLibrary", "The folder %1 cannot be read: %2."), {folder, ec.message()}));
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      m_problems.push_back(FillIn(TranslateText("CBigLetterLibrary", "The folder %1 could not be read to the end: %2."),
                                  {folder, ec.message()}));
      break;
    }
    const std::string name = it->path().filename().string();
    if (HasFontExtension(name)) names.push_back(name);
  }
  // A directory is listed in no set order, so sorting before the cut makes the files kept the
  // first by name.
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxFiles) {
    m_problems.push_back(FillIn(
        TranslateText("CBigLetterLibrary", "The folder holds more than %1 font files; only the first were read."),
        {std::to_string(kMaxFiles)}));
    names.resize(kMaxFiles);
  }
  for (const std::string& name : names) LoadFile((std::filesystem::path(folder) / name).string(), name);
  // Orders by name without regard to case, then by file; being stable, it keeps fonts of one name
  // from one file in the order they were read.
  std::stable_sort(m_fonts.begin(), m_fonts.end(), [](const Entry& a, const Entry& b) {
    const std::string x = Lower(a.font.Name()), y = Lower(b.font.Name());
    return x != y ? x < y : a.file < b.file;
  });
  return true;
}

void CBigLetterLibrary::LoadFile(const std::string& path, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  try {
    CFile file;
    CFileException error;
    if (!OpenRegularFile(file, path, CFile::modeRead, &error)) {
      m_problems.push_back(Unreadable(name, error));
      return;
    }
    const std::uint64_t length = file.GetLength();
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (length > CTdfReader::kMaxFileBytes) {
      m_problems.push_back(
          FillIn(TranslateText("CBigLetterLibrary", "%1: it is larger than %2 MiB, which no font file is."),
                 {name, std::to_string(CTdfReader::kMaxFileBytes >> 20)}));
      return;
    }
    // One byte more than its length says: a file that grows meanwhile is read to the bound only.
    bytes.resize(static_cast<std::size_t>(length) + 1);
    std::size_t got = 0;
    // A read may return less than was asked for, so it goes on until the buffer is full or a read
    // gives 0, the end of the file.
    while (got < bytes.size()) {
      const unsigned n = file.Read(bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
      if (n == 0) break;
      got += n;
    }
    // A file of 100 bytes has a buffer of 101: unchanged it is cut back to 100, grown it keeps
    // 101, shrunk it keeps what was read.
    bytes.resize(got);
  } catch (const CFileException& e) {
    m_problems.push_back(Unreadable(name, e));
    return;
  }
  CTdfReader reader;
  if (!reader.Read(bytes.data(), bytes.size())) {
    m_problems.push_back(FillIn(TranslateText("CBigLetterLibrary", "%1: %2."), {name, reader.error}));
    return;
  }
  // The reader can succeed and still report problems; these are listed and the fonts it did read
  // are kept.
  for (const std::string& problem : reader.problems)
    m_problems.push_back(FillIn(TranslateText("CBigLetterLibrary", "%1: %2."), {name, problem}));
  for (CTdfFont& font : reader.fonts) m_fonts.push_back(Entry{name, std::move(font)});
}
