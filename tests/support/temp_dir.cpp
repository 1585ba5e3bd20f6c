/*
 * Creates a uniquely named folder on construction, writes test files into it and deletes the whole
 * tree on destruction.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

CTempDir::CTempDir() {
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

CTempDir::~CTempDir() {
  // With an error code, remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string CTempDir::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const std::filesystem::path file = m_path / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}
