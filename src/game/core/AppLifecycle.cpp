/*
 * Holds the running instance in a handle, set by BecomeSingleton and emptied only when that same
 * object is destroyed.
 */
#include "game/core/AppLifecycle.h"

#include "platform/core/Handle.h"

namespace game {
namespace {

engine::Handle<AppLifecycle> g_instance;

}  // namespace

AppLifecycle* AppLifecycle::Singleton() { return g_instance.Get(); }

void AppLifecycle::BecomeSingleton() { g_instance = this; }

void AppLifecycle::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

}  // namespace game
