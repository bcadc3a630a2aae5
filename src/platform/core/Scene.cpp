/*
 * The destructor sits here because destroying the roots needs GameObject complete.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace lc {
Scene::~Scene() = default;
}  // namespace lc
