/*
 * Moves a body tagged "Cat" to the position of EndPos when it enters the trigger, leaving its
 * rotation alone; the mission step is counted before the move.
 */
#include "lanes/Teleport.h"

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void Teleport::OnTriggerEnter(lc::Collider& other) {
  lc::GameObject& o = other.gameObject();
  if (!o.CompareTag("Cat")) return;
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(MissionType::穿过管道, 1);
  if (lc::Transform* end = EndPos.Get()) o.transform().SetPosition(end->position());
}

LC_REGISTER_COMPONENT(Teleport, "Teleport", .Field("EndPos", &Teleport::EndPos));
