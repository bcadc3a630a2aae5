// A headless engine with helpers to build small physics scenes and record contact callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace lc::test {

/// Appends "<object> <event> <other object>" for every contact callback it gets.
class ContactRecorder : public Component {
 public:
  // Null until PhysicsFixture::Record sets it; without it Add writes nothing, while collisions
  // still fills. The recorder doesn't own the vector.
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerStay(Collider& other) override { Add("stay", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  // Logged as "collide", not "enter", so solid contacts and trigger contacts can be told apart in
  // one log. The Collision is also copied, letting a test read its details after the step.
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Add("collide", *c.collider);
  }

 private:
  void Add(const char* what, Collider& other) {
    if (log) log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed Init is a fatal failure here, so gtest skips the test body and prints err, but
    // still runs TearDown.
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }

  /// Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(Time::kFixedDeltaTime);
  }

  // pos is the centre and size the full edge lengths: size.y 1 at y = -0.5 puts the top face at y
  // = 0. Without a Rigidbody added by the test, the volume has no body.
  GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                  const std::string& layer = "Default") {
    GameObject& o = GameObject::Create(name);
    o.SetLayer(Layers::NameToLayer(layer));
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }

  GameObject& Ball(const std::string& name, glm::vec3 pos, float radius, bool trigger = false) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return o;
  }

  // Call it once per object: each call adds another recorder, which would log the same contact
  // again.
  ContactRecorder& Record(GameObject& o) {
    auto& r = o.AddComponent<ContactRecorder>();
    r.log = &log;
    return r;
  }

  // Shared by every recorder of the test, so lines from different objects stand in the order their
  // callbacks ran.
  std::vector<std::string> log;
};

}  // namespace lc::test
