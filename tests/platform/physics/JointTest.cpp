// Joints: a ragdoll of boxes tied at its joints falls, stays in one piece and comes to rest on the floor;
// a joint lets go safely when one of its bodies goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Joint.h"

namespace phystest {
namespace {

class JointTest : public PhysicsTest {
protected:
    struct Limb {
        GameObject* object;
        RigidBody* body;
    };

    Limb Part(const std::string& name, Vec3 at, Vec3 size) {
        GameObject& o = Make(name, at);
        Box(o, size);
        RigidBody& rb = Body(o);
        rb.drag = 0.5f;
        rb.angularDrag = 2.0f;
        return {&o, &rb};
    }
    Joint& Tie(Limb child, Limb parent, Vec3 worldPivot) {
        auto* j = child.object->AddComponent<Joint>();
        j->connectedBody = engine::Ref(parent.body);
        j->anchor = child.object->transform().InverseTransformPoint(worldPivot);
        return *j;
    }

    // A torso with a head, two arms and two legs, standing 4 units above a floor slab.
    void BuildRagdoll(float height = 4) {
        GameObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
        Box(floor, Vec3(40, 1, 40));
        torso = Part("Torso", Vec3(0, height + 1.5f, 0), Vec3(0.8f, 1, 0.4f));
        Limb head = Part("Head", Vec3(0, height + 2.35f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Limb armL = Part("ArmL", Vec3(-0.8f, height + 1.6f, 0), Vec3(0.7f, 0.25f, 0.25f));
        Limb armR = Part("ArmR", Vec3(0.8f, height + 1.6f, 0), Vec3(0.7f, 0.25f, 0.25f));
        Limb legL = Part("LegL", Vec3(-0.2f, height + 0.5f, 0), Vec3(0.3f, 0.9f, 0.3f));
        Limb legR = Part("LegR", Vec3(0.2f, height + 0.5f, 0), Vec3(0.3f, 0.9f, 0.3f));
        joints = {
            &Tie(head, torso, Vec3(0, height + 2.05f, 0)), &Tie(armL, torso, Vec3(-0.42f, height + 1.6f, 0)),
            &Tie(armR, torso, Vec3(0.42f, height + 1.6f, 0)), &Tie(legL, torso, Vec3(-0.2f, height + 1, 0)),
            &Tie(legR, torso, Vec3(0.2f, height + 1, 0))};
        limbs = {torso, head, armL, armR, legL, legR};
    }
    // How far each joint's two sides have come apart.
    float WorstGap() const {
        float worst = 0;
        for (Joint* j : joints) {
            Vec3 own = j->transform().TransformPoint(j->anchor);
            Transform& other = j->connectedBody->transform();
            // The pivot was fixed in the parent where it was at the start: compare against the parent's copy.
            Vec3 theirs = other.TransformPoint(anchorsInParent.at(j));
            worst = std::max(worst, glm::length(own - theirs));
        }
        return worst;
    }
    void RememberAnchors() {
        for (Joint* j : joints) {
            anchorsInParent[j] =
                j->connectedBody->transform().InverseTransformPoint(j->transform().TransformPoint(j->anchor));
        }
    }

    Limb torso{};
    std::vector<Limb> limbs;
    std::vector<Joint*> joints;
    std::map<Joint*, Vec3> anchorsInParent;
};

TEST_F(JointTest, ARagdollFallsInOnePieceAndComesToRestWithoutJitter) {
    BuildRagdoll();
    RememberAnchors();
    // Knock it over so it lands in a heap, not on its feet.
    torso.body->SetAngularVelocity(Vec3(0, 0, 4));
    float worstGap = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        world.Frame();
        worstGap = std::max(worstGap, WorstGap());
    }
    for (Joint* j : joints) EXPECT_TRUE(j->connected()) << j->gameObject().name;
    EXPECT_LT(worstGap, 0.15f);
    std::vector<Vec3> rest;
    for (const Limb& l : limbs) {
        SCOPED_TRACE(l.object->name);
        EXPECT_GT(l.object->transform().position().y, 0.0f);
        EXPECT_LT(l.object->transform().position().y, 1.5f);
        rest.push_back(l.object->transform().position());
    }
    // Over another second every limb stays put: asleep, at most a millimetre from where it lay.
    float fastest = 0, farthest = 0, meanSpeed = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        for (size_t i = 0; i < limbs.size(); ++i) {
            float v = glm::length(limbs[i].body->velocity());
            fastest = std::max(fastest, v);
            meanSpeed += v / static_cast<float>(60 * limbs.size());
            farthest = std::max(farthest, glm::length(limbs[i].object->transform().position() - rest[i]));
        }
    }
    EXPECT_LT(meanSpeed, 0.001f);
    EXPECT_LT(fastest, 0.01f);
    EXPECT_LT(farthest, 0.001f);
    for (const Limb& l : limbs) EXPECT_TRUE(l.body->IsSleeping()) << l.object->name;
}

TEST_F(JointTest, KinematicLimbsHoldThePoseUntilReleased) {
    BuildRagdoll();
    for (const Limb& l : limbs) l.body->isKinematic = true;
    world.RunFrames(60);
    EXPECT_FLOAT_EQ(torso.object->transform().position().y, 5.5f);
    for (const Limb& l : limbs) l.body->isKinematic = false;
    RememberAnchors();
    world.RunFrames(60);
    EXPECT_LT(torso.object->transform().position().y, 3.0f);
    EXPECT_LT(WorstGap(), 0.15f);
}

TEST_F(JointTest, AJointLetsGoWhenEitherBodyGoes) {
    for (bool dropParent : {false, true}) {
        SCOPED_TRACE(dropParent);
        World fresh;
        GameObject& a = fresh.CreateObject("A");
        Box(a, Vec3(1));
        auto* bodyA = a.AddComponent<RigidBody>();
        GameObject& b = fresh.CreateObject("B");
        b.transform().SetPosition(Vec3(0, -1, 0));
        Box(b, Vec3(1));
        auto* bodyB = b.AddComponent<RigidBody>();
        bodyB->useGravity = false;
        bodyB->isKinematic = true;
        auto* j = a.AddComponent<Joint>();
        j->connectedBody = engine::Ref(bodyB);
        j->anchor = Vec3(0, -0.5f, 0);
        fresh.RunFrames(30);
        ASSERT_TRUE(j->connected());
        // Held by the kinematic body below, it hangs where it is.
        EXPECT_NEAR(a.transform().position().y, 0, 0.05f);
        fresh.Destroy(dropParent ? &b : &a);
        fresh.RunFrames(30);
        if (!dropParent) continue;
        EXPECT_FALSE(j->connected());
        EXPECT_LT(bodyA->velocity().y, -2.0f);
    }
}

}  // namespace
}  // namespace phystest
