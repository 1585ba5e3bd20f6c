#pragma once
// A start's side of the running editor's socket: it sends its request and waits, at most
// timeoutMs in all, for the editor to say it has it.

#include <string>

class CInstanceRequest;

class CInstanceHandOver {
 public:
  enum Result {
    kHandedOver,  // the running editor has the files
    kNoEditor,    // nothing listens there (no socket, or one left by an editor that ended)
    kNoAnswer,    // something is there that did not take the files in time
  };

  static Result Send(const std::string& socketPath, const CInstanceRequest& request, int timeoutMs);
};
