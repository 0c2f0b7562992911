#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "heist/FirstTimeHints.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedGame.h"
#include "ui/UiHint.h"

namespace {

using namespace hh;

// The shipped first level, played by the bot through scripted touches, as a newcomer would.
class FirstTimeHintsTest : public test::ShippedGame {
protected:
    void Play() {
        LoadScene(2);
        StepFrames(2);
        hints = FindObjectOfType<FirstTimeHints>();
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(Shown(), "") << "a hint over the start panel";
        GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        shown.clear();
        for (int frame = 0; frame < 60 * 90 && !GameplayManager::Instance().gameIsOver; ++frame) {
            StepFrames(1);
            const std::string text = Shown();
            if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        }
        ASSERT_TRUE(GameplayManager::Instance().gameIsOver) << "the bot did not finish the round";
        StepFrames(1);
        EXPECT_EQ(Shown(), "") << "a hint over the win";
    }
    // The text of the hint bubble while it is shown.
    static std::string Shown() {
        GameObject* bubble = GameObject::Find("Hint");
        return bubble ? bubble->GetComponent<UiHint>()->label->text : "";
    }
    std::vector<std::string> From(size_t first) const {
        return {hints->hints.begin() + static_cast<std::ptrdiff_t>(first), hints->hints.end()};
    }

    FirstTimeHints* hints = nullptr;
    std::vector<std::string> shown;
};

// Each hint shows until the player has done what it says, in order, and a learnt hint never
// comes back: not on a replay, nor after a partial first round.
TEST_F(FirstTimeHintsTest, EachHintGoesOnceDoneAndStaysLearnt) {
    struct Case {
        int learnt;  // stored before the round
        size_t firstShown;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("learnt " + std::to_string(c.learnt));
        SaveData::Instance().SaveHintsLearnt(c.learnt);
        SaveData::Instance().SetLevel(0);
        Play();
        ASSERT_EQ(hints->hints.size(), 4u);
        EXPECT_EQ(shown, From(c.firstShown));
        EXPECT_EQ(SaveData::Instance().GetHintsLearnt(), 4);
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
