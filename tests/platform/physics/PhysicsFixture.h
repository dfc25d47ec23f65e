// Helpers for the physics tests: objects with colliders and bodies built in a line of code, and a
// component that writes every contact it hears of into a shared log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace phystest {

using namespace engine;

// Writes "<own object> enter|exit|hit <other collider's object>" for every contact.
class ContactLog : public Component {
public:
    // Not owned. While it is null, contacts are not recorded, but the handler still runs.
    std::vector<std::string>* log = nullptr;
    // Optional, and shared by trigger and collision entries; exits do not call it. It runs last in
    // each callback, after the line and the collision are stored, so a handler may destroy or hide
    // objects without losing the record.
    std::function<void(ContactLog&, Collider&)> onEnter;
    Collision lastCollision;

    void OnTriggerEnter(Collider& other) override {
        Add("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(Collision& c) override {
        Add("hit", *c.collider);
        lastCollision = c;
        if (onEnter) onEnter(*this, *c.collider);
    }

private:
    void Add(const char* what, Collider& other) {
        if (log) log->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> log;

    PhysicsSystem& physics() { return PhysicsSystem::Of(world); }

    GameObject& Make(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        // Set after the parent is attached, so the position given is the place in the world and
        // not an offset from the parent.
        o.transform().SetPosition(position);
        return o;
    }
    BoxCollider& Box(GameObject& o, Vec3 size, bool trigger = false) {
        auto* c = o.AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return *c;
    }
    SphereCollider& Sphere(GameObject& o, float radius, bool trigger = false) {
        auto* c = o.AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return *c;
    }
    RigidBody& Body(GameObject& o, bool gravity = true, bool kinematic = false) {
        auto* rb = o.AddComponent<RigidBody>();
        rb->useGravity = gravity;
        rb->isKinematic = kinematic;
        return *rb;
    }
    ContactLog& Watch(GameObject& o) {
        auto* w = o.AddComponent<ContactLog>();
        // Every watched object writes into the same log, so the order of lines across objects is
        // the order in which the callbacks ran, and tests compare it directly.
        w->log = &log;
        return *w;
    }
    // The log lines written by one object.
    std::vector<std::string> LinesOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            // A search from the end that may only match at position 0 is a test for a prefix. The
            // added space keeps "T1" from also picking up the lines of "T10".
            if (l.rfind(name + " ", 0) == 0) out.push_back(l);
        }
        return out;
    }
    // Counts whole lines only, so the text must match exactly, both names included.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
};

}  // namespace phystest
