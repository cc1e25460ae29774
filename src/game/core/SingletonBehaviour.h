#pragma once
// Base of the game's services that live on scene objects. The first component of a type becomes its
// `Instance`; a second live one is a mistake in the scene set-up, so it is switched off and destroyed
// and the first keeps serving. `Instance` is a weak handle: it reads null once its component is gone,
// so an engine reset or a restart never sees a dangling instance.
//
// Subclasses that need Awake or OnDestroy override them and call these first:
//   void Awake() override {
//     SingletonBehaviour<Foo>::Awake();
//     if (!isSingletonInstance()) return;  // a duplicate on its way out
//     ...
//   }
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"

namespace game {

template <class T>
class SingletonBehaviour : public engine::Component {
 protected:
  // Written by this class (and, if they must, its subclasses); everyone else reads `Instance`.
  static inline engine::Handle<T> mInstance;

 public:
  // Read-only view of the live instance: `Foo::Instance->Bar()`, `if (!Foo::Instance) ...`.
  static inline const engine::Handle<T>& Instance = mInstance;

  // Whether this component is the one `Instance` refers to.
  bool isSingletonInstance() const { return mInstance.Get() == static_cast<const T*>(this); }

  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = mInstance.Get();
    if (current != nullptr && current != self) {
      // Disabled first so the duplicate gets no OnEnable, Start or Update before it dies at the end of
      // the frame.
      SetEnabled(false);
      engine::Destroy(this);
      engine::Log::Error("An instance of this singleton already exists.");
      return;
    }
    mInstance = self;
  }

  void OnDestroy() override {
    if (isSingletonInstance()) mInstance.Reset();
  }

 protected:
  SingletonBehaviour() = default;
};

}  // namespace game
