/*
 * Passes the hub's calls on in the order the observers were added; while AtOneMoment waits on the
 * hub, OnStart runs its function instead and OnStop does nothing.
 */
#include "session_server/relay_observer_list.h"

#include "server/relay_hub.h"

bool CRelayObserverList::AtOneMoment(CRelayHub& hub, const std::function<void(CSharedPicture&)>& fn) {
  if (!m_bSet) return false;
  m_pMoment = &fn;
  hub.SetObserver(this);
  m_pMoment = nullptr;
  return true;
}

void CRelayObserverList::OnStart(CSharedPicture& copy) {
  if (m_pMoment != nullptr) {
    (*m_pMoment)(copy);
    return;
  }
  m_bSet = true;
  m_nApplied = 0;
  for (CRelayObserver* observer : m_observers) observer->OnStart(copy);
}

void CRelayObserverList::OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) {
  ++m_nApplied;
  for (CRelayObserver* observer : m_observers) observer->OnApplied(records, copy);
}

void CRelayObserverList::OnStop(CSharedPicture& copy) {
  // m_bSet stays true through a moment, so AtOneMoment can be called again.
  if (m_pMoment != nullptr) return;
  m_bSet = false;
  for (CRelayObserver* observer : m_observers) observer->OnStop(copy);
}
