/*
 * Both paths end at the input state's stick unless the current scene overrides MoveStickDirection.
 */
#include "roles/CatScene.h"

#include "platform/input/Input.h"

glm::vec2 CatScene::MoveStickDirection() const { return lc::Input::Get().stick(); }

glm::vec2 CatScene::Stick() {
  if (CatScene* scene = Current()) return scene->MoveStickDirection();
  return lc::Input::Get().stick();
}
