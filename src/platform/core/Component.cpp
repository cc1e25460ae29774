/*
 * Forwards a component's calls to its game object and the world, with fallbacks while it is
 * unattached.
 */
#include "platform/core/Component.h"

#include "platform/core/detail/World.h"

namespace engine {

namespace {
// The getters return references, so the fallback must outlive the call.
const std::string kEmpty;
}

void Component::SetEnabled(bool enabled) { detail::World::Get().SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return live_; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : kEmpty; }
const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kEmpty; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

}  // namespace engine
