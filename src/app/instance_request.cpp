#include "app/instance_request.h"

const char CInstanceRequest::kTag[] = "quorvel-open-1";

CInstanceRequest CInstanceRequest::FromCommandLine(const std::string& workingDir,
                                                   const std::vector<std::string>& files) {
  CInstanceRequest request;
  request.workingDir = workingDir;
  for (const std::string& file : files) {
    // Without a folder (it was removed) a relative name stays so, and is not opened.
    const bool relative = file.empty() || file[0] != '/';
    request.files.push_back(relative && !workingDir.empty() ? workingDir + "/" + file : file);
  }
  return request;
}

std::string CInstanceRequest::Encode() const {
  std::string bytes = std::string(kTag) + '\0' + workingDir + '\0';
  // An empty field ends the request, so an empty name (no file) is left out.
  for (const std::string& file : files) {
    if (!file.empty()) bytes += file + '\0';
  }
  return bytes + '\0';
}
