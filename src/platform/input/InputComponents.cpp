/*
 * Makes the five recognisers known by name and lists the fields that content may set on them. Each
 * type is registered first, behind its own check, then one lookup decides whether the whole set of
 * field declarations runs or is skipped.
 */
#include "platform/input/InputComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/DragRecognizer.h"
#include "platform/input/LongPressRecognizer.h"
#include "platform/input/PinchRecognizer.h"
#include "platform/input/SwipeRecognizer.h"
#include "platform/input/TapRecognizer.h"
#include "platform/res/ComponentFields.h"

namespace engine {
namespace {

template <class T>
void RegisterOnce(const char* name) {
  // Checked by name, so a repeated call leaves the existing registration alone.
  if (!ComponentRegistry::IsRegistered(name)) ComponentRegistry::Register<T>(name);
}

// Appends "enabled" after the thresholds. It is a property with a setter rather than a plain
// field, so a value from content goes through SetEnabled.
template <class T>
std::vector<FieldInfo> WithEnabled(std::vector<FieldInfo> fields) {
  fields.push_back(Property<T, bool>("enabled", [](T& c, bool v) { c.SetEnabled(v); }));
  return fields;
}

}  // namespace

void RegisterInputComponents() {
  RegisterOnce<DragRecognizer>("DragRecognizer");
  RegisterOnce<PinchRecognizer>("PinchRecognizer");
  RegisterOnce<TapRecognizer>("TapRecognizer");
  RegisterOnce<LongPressRecognizer>("LongPressRecognizer");
  RegisterOnce<SwipeRecognizer>("SwipeRecognizer");
  // Declared once: prefab copies keep pointers into the field table.
  if (ComponentFields::Find("DragRecognizer", "minDistance")) return;
  // This declaration is the one the check above looks up, and it stands for all five. If
  // minDistance is renamed here, change the check too, or a second call would declare everything
  // again.
  ComponentFields::Declare(
      "DragRecognizer",
      WithEnabled<DragRecognizer>({Field("minDistance", &DragRecognizer::minDistance, AtLeast(0))}));
  ComponentFields::Declare(
      "PinchRecognizer",
      WithEnabled<PinchRecognizer>({Field("minGapChange", &PinchRecognizer::minGapChange, AtLeast(0))}));
  ComponentFields::Declare(
      "TapRecognizer",
      WithEnabled<TapRecognizer>({Field("maxDuration", &TapRecognizer::maxDuration, Above(0)),
                                  Field("maxMovement", &TapRecognizer::maxMovement, AtLeast(0))}));
  ComponentFields::Declare("LongPressRecognizer",
                           WithEnabled<LongPressRecognizer>(
                               {Field("duration", &LongPressRecognizer::duration, Above(0)),
                                Field("maxMovement", &LongPressRecognizer::maxMovement, AtLeast(0))}));
  ComponentFields::Declare(
      "SwipeRecognizer",
      WithEnabled<SwipeRecognizer>({Field("minDistance", &SwipeRecognizer::minDistance, AtLeast(0)),
                                    Field("maxDuration", &SwipeRecognizer::maxDuration, Above(0)),
                                    Field("minSpeed", &SwipeRecognizer::minSpeed, AtLeast(0))}));
}

}  // namespace engine
