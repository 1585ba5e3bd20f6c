#pragma once
// Reads a CInstanceRequest as its bytes arrive on the running editor's socket. The bytes
// come from outside the process, so they are held to bounds: the whole request to
// kMaxBytes, a field to kMaxField (a path's longest), and nothing but paths is taken
// from them. A relative path is resolved against the folder the request gives, never
// against the running editor's own; one that cannot be is left out.

#include <cstddef>
#include <string>
#include <vector>

class CInstanceRequestReader {
 public:
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr std::size_t kMaxField = 4096;

  enum State { kMore, kDone, kBad };

  // Takes the next bytes; once done or bad the state stays, and what follows is not read.
  State Feed(const char* data, std::size_t size);
  State GetState() const { return m_state; }
  // The files to open, each an absolute path, once done.
  const std::vector<std::string>& Files() const { return m_files; }

 private:
  void EndField();

  State m_state = kMore;
  std::size_t m_nTaken = 0;
  int m_nField = 0;  // 0 the tag, 1 the folder, then the files
  std::string m_field;
  std::string m_workingDir;
  std::vector<std::string> m_files;
};
