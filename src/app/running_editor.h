#pragma once
// One editor per user and display. A start either hands its files to the editor already
// running there and ends, or becomes that editor: it listens at the display's address,
// taking over a socket left by one that ended. A lock beside the socket lets one start
// at a time choose, so two starts at once never both listen.

#include <memory>
#include <string>

#include "app/instance_address.h"

class CInstanceRequest;
class CInstanceServer;

class CRunningEditor {
 public:
  enum Outcome {
    kHandedOver,  // the running editor has the files: this start ends
    kListening,   // this start is the running editor now
    kAlone,       // neither (no private folder, or an editor that does not answer)
  };

  static int s_nHandOverTimeoutMs;  // 5 s for the running editor to take the files
  static int s_nLockTimeoutMs;      // 5 s for another start to choose

  explicit CRunningEditor(CInstanceAddress address) : m_address(std::move(address)) {}
  ~CRunningEditor();

  Outcome Claim(const CInstanceRequest& request);
  // The server Claim started when it answered kListening, for the run to keep.
  std::unique_ptr<CInstanceServer> TakeServer();

  // With QUORVEL_TRACE_INSTANCE set, line on standard error: what a test of two
  // processes reads to see which of them did what.
  static void Trace(const std::string& line);

 private:
  CInstanceAddress m_address;
  std::unique_ptr<CInstanceServer> m_pServer;
};
