// WidgetLookup: fast component lookup for the widget system's per-frame passes. A plain
// GetComponent tries a dynamic_cast on every component of an object, which dominates a layout
// pass over a hundred widgets; here the answer "is this component a T?" is remembered on the
// component itself, so a lookup is a bit test per component and one cast on a match.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace lc {

namespace detail {
// Each T asked about takes a bit of the components' memo; past 32 kinds the cast is not kept.
inline uint32_t NextCastBit() {
  static uint32_t next = 0;
  return next < 32 ? 1u << next++ : 0;
}
}  // namespace detail

/// `c` as a T, or null. The verdict for `c` is computed once.
template <class T>
T* WidgetCast(Component* c) {
  if (!c) return nullptr;
  static const uint32_t bit = detail::NextCastBit();
  Component::CastMemo& memo = c->castMemo();
  if (memo.known & bit) {
    if (!(memo.is & bit)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  T* cast = dynamic_cast<T*>(c);
  memo.known |= bit;
  if (cast) memo.is |= bit;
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
