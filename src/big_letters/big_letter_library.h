#pragma once
// The big-letter fonts of one folder: every .tdf file in it (not in its subfolders), every
// sound font of each, listed by name. Each file is read whole, up to the reader's bound,
// and only when it is a regular file; what could not be read, and what a file's reader
// left out, is said in Problems, a line each, naming the file.

#include <cstddef>
#include <string>
#include <vector>

#include "big_letters/tdf_font.h"

class CBigLetterLibrary {
 public:
  static constexpr std::size_t kMaxFiles = 1000;

  struct Entry {
    std::string file;  // the file's name within the folder
    CTdfFont font;
  };

  // Forgets what was loaded and reads folder. false, with a line in Problems, when the
  // folder cannot be listed.
  bool Load(const std::string& folder);

  const std::string& Folder() const { return m_strFolder; }
  // By name (case aside), then by file.
  const std::vector<Entry>& Fonts() const { return m_fonts; }
  const std::vector<std::string>& Problems() const { return m_problems; }

 private:
  void LoadFile(const std::string& path, const std::string& name);

  std::string m_strFolder;
  std::vector<Entry> m_fonts;
  std::vector<std::string> m_problems;
};
