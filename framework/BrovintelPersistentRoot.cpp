/*
 * Keeps the first root across scene loads; a duplicate leaves before it can touch the shared event
 * source.
 */
#include "framework/BrovintelPersistentRoot.h"

#include "framework/BrovintelSdkEvents.h"
#include "framework/InstanceSlot.h"

void BrovintelPersistentRoot::Awake() {
    if (!RegisterInstance(BrovPersistentRoot, *this)) return;
    hh::DontDestroyOnLoad(&gameObject());
    if (!BrovSdkEvents) BrovSdkEvents = gameObject().AddComponent<BrovintelSdkEvents>();
}
