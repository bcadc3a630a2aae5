/*
 * Default behaviour for buildings: Born and OnDisable switch isActive, a bump does nothing, and
 * Berecyle needs a resource controller to have any effect.
 */
#include "lanes/BuildingBase.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "resources/ResControl.h"

void BuildingBase::Born() { isActive = true; }

void BuildingBase::BeKnock() {}

void BuildingBase::Berecyle() {
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

void BuildingBase::OnDisable() { isActive = false; }

LC_REGISTER_COMPONENT(BuildingBase, "BuildingBase");
