/*
 * Creates a uniquely named folder through mkdtemp, which fills in the X's in place, and deletes
 * its tree on destruction.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

CTempDir::CTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

CTempDir::~CTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}
