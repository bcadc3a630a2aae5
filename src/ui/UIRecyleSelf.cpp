/*
 * Hands the component's own object to the resource manager, and does nothing when there is no
 * manager.
 */
#include "ui/UIRecyleSelf.h"

#include "platform/assets/ComponentRegistry.h"
#include "resources/ResControl.h"

void UIRecyleSelf::BeRecyle() {
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

LC_REGISTER_COMPONENT(UIRecyleSelf, "UIRecyleSelf", .Method("BeRecyle", &UIRecyleSelf::BeRecyle))
