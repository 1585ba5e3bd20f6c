#pragma once
// Watches what the relay hub applies to its copy of the picture (a session recorder,
// say). Called under the hub's lock, in the order of the changes: must not wait.

#include "server/relay_target.h"

class CSharedPicture;

class CRelayObserver {
 public:
  virtual ~CRelayObserver() = default;
  // Once, when the observer is set: the copy as it stands.
  virtual void OnStart(CSharedPicture& copy) = 0;
  // The whole records of one burst, just applied to copy.
  virtual void OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) = 0;
  // Once, when the observer is replaced or cleared: the copy as it stands then.
  virtual void OnStop(CSharedPicture& copy) = 0;
};
