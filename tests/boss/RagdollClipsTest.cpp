// The ragdoll bosses' clips on the shipped rigs: each state the fight reaches moves the bones and keeps
// every joint closed (the bones are siblings, so a clip that turned a limb about its middle would tear it
// off the body), and once the boss goes limp its animator leaves the bones to the physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "boss/Bmoveup.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Resources.h"

namespace {

using namespace engine;

struct StateCase {
    const char* name;
    // Parameters set once the boss has entered its fight stance; none stays in the stance.
    std::vector<std::string> bools;
    const char* state;
};

// One joint of the rig: the pivot in the child's space and in the parent's, taken at rest.
struct JointPivot {
    Transform* child;
    Transform* parent;
    Vec3 inChild;
    Vec3 inParent;
};

class RagdollClips : public ::testing::TestWithParam<StateCase> {};

TEST_P(RagdollClips, TheStateMovesTheBonesAndKeepsEveryJointClosed) {
    const StateCase& c = GetParam();
    for (int mold = 0; mold < 3; ++mold) {
        SCOPED_TRACE(mold);
        World w;
        auto tmpl = w.resources().Load("RagdollBosses/Ragdoll" + std::to_string(mold));
        ASSERT_TRUE(tmpl);
        GameObject* boss = Instantiate(w, *tmpl, nullptr);
        ASSERT_NE(boss, nullptr);
        auto* anim = boss->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->controller()) << "the ragdoll boss has no clips";
        std::vector<JointPivot> joints;
        std::map<Transform*, Vec3> rest;
        for (Joint* j : boss->GetComponentsInChildren<Joint>(true)) {
            Transform& child = j->transform();
            Transform& parent = j->connectedBody->transform();
            joints.push_back(
                {&child, &parent, j->anchor, parent.InverseTransformPoint(child.TransformPoint(j->anchor))});
            rest[&child] = child.position();
            rest[&parent] = parent.position();
        }
        ASSERT_EQ(joints.size(), 6u);

        // Off the frame rate, so frames fall between the clips' keys as they do on a real device.
        anim->speed = 0.77f;
        anim->SetTrigger("StartFight");
        w.RunFrames(30);
        for (const std::string& b : c.bools) anim->SetBool(b, true);
        float widestGap = 0;
        float furthestMove = 0;
        for (int f = 0; f < 90; ++f) {
            w.Frame();
            // A crossfade (into the stance or the win) blends two poses and may part a joint for a moment.
            if (anim->crossfading()) continue;
            for (const JointPivot& j : joints) {
                const float gap =
                    glm::length(j.child->TransformPoint(j.inChild) - j.parent->TransformPoint(j.inParent));
                widestGap = std::max(widestGap, gap);
            }
            for (auto& [bone, at] : rest)
                furthestMove = std::max(furthestMove, glm::length(bone->position() - at));
        }
        EXPECT_EQ(anim->currentStateName(), c.state);
        // Bones a tenth of a unit or more across: a joint open by a hundredth shows as a gap.
        EXPECT_LT(widestGap, 0.01f);
        EXPECT_GT(furthestMove, 0.03f) << "the boss stands stiff";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RagdollClips,
                         ::testing::Values(StateCase{"Fight", {}, "Fight"},
                                           StateCase{"Strike", {"strike"}, "Strike"},
                                           StateCase{"Kick", {"BossKick"}, "BossKick"},
                                           StateCase{"HitReact", {"HitReact"}, "HitReact"},
                                           StateCase{"Win", {"BossWin", "strike"}, "BossWin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RagdollClipsIdle, TheBossSwaysBeforeTheFight) {
    World w;
    GameObject* boss = Instantiate(w, *w.resources().Load("RagdollBosses/Ragdoll0"), nullptr);
    ASSERT_NE(boss, nullptr);
    Transform* head = boss->transform().Find("Root/Head");
    ASSERT_NE(head, nullptr);
    w.Frame();
    float lowest = head->position().x, highest = lowest;
    for (int f = 0; f < 100; ++f) {
        w.Frame();
        lowest = std::min(lowest, head->position().x);
        highest = std::max(highest, head->position().x);
    }
    EXPECT_EQ(boss->GetComponent<Animator>()->currentStateName(), "Idle");
    EXPECT_GT(highest - lowest, 0.01f);
}

// Limp, the boss is the physics' alone: with every body held still the bones stay exactly where they
// are, which they would not if the clip still posed them.
TEST(RagdollClipsLimp, TheAnimatorLetsGoOfTheBonesAtTheKnockOut) {
    World w;
    w.LoadScene("ragdoll");
    w.RunFrames(40);
    Bmoveup* fighter = w.Find("BossFight")->GetComponent<Bmoveup>();
    ASSERT_NE(fighter->Banim.get(), nullptr);
    EXPECT_TRUE(fighter->Banim->enabled());
    fighter->Banim->SetBool("strike", true);
    w.RunFrames(12);
    fighter->Death();
    EXPECT_FALSE(fighter->Banim->enabled());
    for (const auto& b : fighter->ragdollBodies()) b->isKinematic = true;
    Transform* root = fighter->boss->transform().Find("Root");
    ASSERT_NE(root, nullptr);
    std::map<Transform*, std::pair<Vec3, Quat>> held;
    for (Transform* bone : root->children()) held[bone] = {bone->localPosition(), bone->localRotation()};
    w.RunFrames(30);
    for (auto& [bone, pose] : held) {
        SCOPED_TRACE(bone->gameObject().name);
        EXPECT_EQ(bone->localPosition(), pose.first);
        EXPECT_EQ(bone->localRotation(), pose.second);
    }
}

}  // namespace

namespace {

// In the ragdoll scene each tap is a blow: the boss flinches and takes up its stance again, so its own
// attacks, which a flinch holds off, go on between the taps.
TEST(RagdollClipsTaps, ATapMakesTheBossFlinchForAMoment) {
    World w;
    w.LoadScene("ragdoll");
    w.RunFrames(3);
    Bmoveup* fighter = w.Find("BossFight")->GetComponent<Bmoveup>();
    Animator* anim = fighter->Banim.get();
    ASSERT_NE(anim, nullptr);
    Input::Of(w).PushTouchDown(0, {360, 640});
    w.Frame();
    Input::Of(w).PushTouchUp(0, {360, 640});
    w.Frame();
    EXPECT_TRUE(anim->GetBool("HitReact"));
    EXPECT_EQ(anim->currentStateName(), "HitReact");
    w.RunFrames(20);
    EXPECT_FALSE(anim->GetBool("HitReact"));
    w.RunFrames(2);
    EXPECT_NE(anim->currentStateName(), "HitReact");
}

}  // namespace
