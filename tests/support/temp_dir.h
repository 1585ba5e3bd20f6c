#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

class CTempDir {
 public:
  CTempDir();
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;
  ~CTempDir();

  std::string Path(const std::string& name) const { return (m_path / name).string(); }
  const std::filesystem::path& Root() const { return m_path; }
  // Writes a file of these bytes into the folder and answers its path.
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

 private:
  std::filesystem::path m_path;
};
