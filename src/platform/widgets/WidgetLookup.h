// WidgetLookup: fast component lookup for the widget system's per-frame passes. A plain
// GetComponent tries a dynamic_cast on every component of an object, which dominates a layout
// pass over a hundred widgets; here the answer "is a component of this dynamic type a T?" is
// remembered per type, so a lookup is a type check per component and one cast on a match.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace lc {

/// `c` as a T, or null. The verdict for c's dynamic type is computed once.
template <class T>
T* WidgetCast(Component* c) {
  if (!c) return nullptr;
  // A handful of widget types meet any T: a short list beats a hash map here.
  static std::vector<std::pair<const std::type_info*, bool>> verdicts;
  const std::type_info* type = &typeid(*c);
  for (auto& [t, is] : verdicts)
    if (t == type) {
      if (!is) return nullptr;
      if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
      else
        return dynamic_cast<T*>(c);
    }
  T* cast = dynamic_cast<T*>(c);
  verdicts.emplace_back(type, cast != nullptr);
  return cast;
}

/// The first live component of `object` that is a T (as GetComponent, but cheaper).
template <class T>
T* FindWidgetComponent(const GameObject& object) {
  for (auto& c : object.components())
    if (T* t = WidgetCast<T>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

}  // namespace lc
