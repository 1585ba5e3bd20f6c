#pragma once
// The relay hub's one observer in a session's server: hands each of the hub's calls on
// to the session's record and its journal in turn, and counts the changes applied.
// Setting it on the hub again while it is set is the one way to act under the hub's lock
// between two bursts: the hub then calls OnStop and OnStart at one moment, which this
// list takes as that moment and hands on to nobody.

#include <cstdint>
#include <functional>
#include <vector>

#include "server/relay_observer.h"

class CRelayHub;

class CRelayObserverList : public CRelayObserver {
 public:
  // Before the list is set on the hub; observer outlives the hub's use of the list.
  void Add(CRelayObserver* observer) { m_observers.push_back(observer); }

  // Runs fn with the copy as it stands between two bursts, under the hub's lock, when
  // the list is the hub's observer: true then. Called on the thread that set the list.
  bool AtOneMoment(CRelayHub& hub, const std::function<void(CSharedPicture&)>& fn);
  // The changes applied since the list was set; read in AtOneMoment's fn, under the lock.
  std::uint64_t Applied() const { return m_nApplied; }

  void OnStart(CSharedPicture& copy) override;
  void OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) override;
  void OnStop(CSharedPicture& copy) override;

 private:
  std::vector<CRelayObserver*> m_observers;
  const std::function<void(CSharedPicture&)>* m_pMoment = nullptr;
  bool m_bSet = false;
  std::uint64_t m_nApplied = 0;
};
