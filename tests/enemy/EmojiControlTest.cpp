/*
 * Builds a small group of particle effects, asks its control to play a mood, and checks by
 * simulated time which effects are running. The fixture owns the scene: a target and a group whose
 * three looping effects stay playing once started, so a count taken later is still meaningful. A
 * play request starts nothing at once, so the tests step the world past the delay before they
 * count.
 */
#include <gtest/gtest.h>

#include "enemy/EmojiControl.h"
#include "enemy/EmojiElement.h"
#include "game/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

// A group with two angry effects, one happy one and none scared, following a target.
class EmojiControlTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        target = GameObject::Create("Target");
        // The control is added before its children exist, yet the tests expect it to know all
        // three, so the group is assembled inside the construction bracket.
        engine->BeginConstruction();
        GameObject* group = GameObject::Create("Emoji");
        group->transform().SetRotation(math::Euler(0, 30, 0));
        control = group->AddComponent<EmojiControl>();
        control->TargetTransform = &target->transform();
        for (EmojiType type : {EmojiType::Angry, EmojiType::Angry, EmojiType::Happy}) {
            GameObject* child = GameObject::Create("Effect");
            child->transform().SetParent(&group->transform(), false);
            auto* particles = child->AddComponent<ParticleSystem>();
            particles->playOnAwake = false;
            particles->loop = true;
            child->AddComponent<EmojiElement>()->emojiType = type;
        }
        engine->EndConstruction();
        StepFrames(1);
    }

    int Playing() const {
        int count = 0;
        for (const Ref<EmojiElement>& element : control->_emojiElements) {
            count += element->_emojiParticles->IsPlaying() ? 1 : 0;
        }
        return count;
    }

    GameObject* target = nullptr;
    EmojiControl* control = nullptr;
};

TEST_F(EmojiControlTest, SortsElementsByMoodAndPlaysOneAfterAShortDelay) {
    EXPECT_EQ(control->_emojiElements.size(), 3u);
    EXPECT_EQ(control->angryEmojis.size(), 2u);
    EXPECT_EQ(control->happyEmojis.size(), 1u);
    EXPECT_TRUE(control->scaredEmojis.empty());

    control->PlayEmoji(EmojiType::Happy);
    EXPECT_EQ(Playing(), 0) << "not before the delay";
    StepSeconds(0.25f);
    EXPECT_TRUE(control->happyEmojis[0]->_emojiParticles->IsPlaying());
    EXPECT_EQ(Playing(), 1);
}

TEST_F(EmojiControlTest, ANewReactionCutsTheLastOneOff) {
    control->PlayEmoji(EmojiType::Happy);
    StepSeconds(0.25f);
    control->PlayEmoji(EmojiType::Angry);
    // The happy effect stops within the call itself, while the angry one still waits out its
    // delay, so the count is 0 here.
    EXPECT_EQ(Playing(), 0);
    StepSeconds(0.25f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_FALSE(control->happyEmojis[0]->_emojiParticles->IsPlaying());

    control->PlayEmoji(EmojiType::Scared);
    StepSeconds(0.25f);
    EXPECT_EQ(Playing(), 0) << "a mood without effects only cuts the others off";
}

TEST_F(EmojiControlTest, StopDuringTheDelayCancelsThePlay) {
    control->PlayEmoji(EmojiType::Happy);
    control->happyEmojis[0]->StopEmoji();
    // Twice the 0.25 s that is enough for a play to start in the tests above.
    StepSeconds(0.5f);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(EmojiControlTest, FollowsTheTargetsPositionKeepingItsRotation) {
    // The target turns to 90 degrees and the group was built at 30, so a copied rotation would
    // show.
    target->transform().SetPositionAndRotation({4, 2, -1}, math::Euler(0, 90, 0));
    StepFrames(1);
    EXPECT_EQ(control->transform().Position(), Vector3(4, 2, -1));
    EXPECT_NEAR(math::ToEuler(control->transform().Rotation()).y, 30, 1e-3f);
}

}  // namespace
