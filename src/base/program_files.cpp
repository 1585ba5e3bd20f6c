/*
 * Builds candidate paths for shipped files from the running executable's folder, read from the
 * /proc/self/exe link; whether a candidate exists is left to the caller.
 */
#include "base/program_files.h"

#include <filesystem>
#include <system_error>

std::vector<std::string> ProgramFileCandidates(const std::string& programDir, const std::string& name) {
  if (programDir.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path dir(programDir);
  // Purely textual: /usr/bin and guide.txt give /usr/bin/guide.txt, then
  // /usr/share/quorvel/guide.txt.
  return {(dir / name).lexically_normal().string(),
          (dir / ".." / "share" / "quorvel" / name).lexically_normal().string()};
}

std::string ProgramDirectory() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  const fs::path dir = fs::absolute(exe.parent_path(), error);
  if (error) return {};
  return dir.string();
}
