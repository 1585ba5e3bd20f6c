#pragma once
// What a second start of the editor hands to the one already running: the folder it was
// started in and the files it was given. On the socket it is a run of fields, each ended
// by a NUL byte (no path holds one): a tag, the folder, each file, and an empty field
// that ends the request.

#include <string>
#include <vector>

class CInstanceRequest {
 public:
  static const char kTag[];

  std::string workingDir;          // absolute
  std::vector<std::string> files;  // absolute, made so against workingDir by the sender

  // The request as files given on the command line, relative ones made absolute
  // against workingDir.
  static CInstanceRequest FromCommandLine(const std::string& workingDir, const std::vector<std::string>& files);

  std::string Encode() const;
};
