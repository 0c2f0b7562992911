#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "housegen/HouseGenerator.h"
#include "housegen/HouseProof.h"
#include "platform/core/Log.h"

namespace hh::test {
namespace {

// Waits for the child's verdict, at most a minute of real time.
HouseProof::Outcome Verdict(const HouseProof& proof) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (proof.Result() == HouseProof::Outcome::Running && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return proof.Result();
}

class HouseProofTest : public ::testing::Test {
protected:
    void SetUp() override { HouseProof::gameExecutable = HH_GAME_EXECUTABLE; }
};

// The game's own program plays the house headless: a house the bot wins is won in every child,
// each with random numbers of its own; the same house with too little time is lost as soon as one
// child loses, and a text that is no level proves nothing.
TEST_F(HouseProofTest, TheBotsRoundsInChildrenOfTheGameAreTheVerdict) {
    const std::string house = HouseGenerator::Generate(1, 1);
    struct Case {
        const char* what;
        std::string text;
        float limit;
        int runs;
        HouseProof::Outcome expected;
    };
    const Case cases[] = {
        {"a house the bot wins in each of two children", house, 300, 2, HouseProof::Outcome::Won},
        {"three seconds to win it", house, 3, 2, HouseProof::Outcome::Lost},
        {"no level", "{\"name\": \"House\", \"children\": [", 300, 1, HouseProof::Outcome::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HouseProof proof(c.text, c.limit, 1, c.runs);
        EXPECT_EQ(Verdict(proof), c.expected);
        ASSERT_EQ(proof.Runs(), c.runs);
        if (c.expected != HouseProof::Outcome::Won) continue;
        for (int run = 0; run < c.runs; ++run) EXPECT_EQ(proof.RunResult(run), HouseProof::Outcome::Won);
        EXPECT_GT(proof.RoundSeconds(), 10);
        EXPECT_GT(proof.Progress(), 0);
    }
    // Each child has its own seed, the first the house's own.
    EXPECT_EQ(HouseProof::RunSeed(7, 0), 7u);
    EXPECT_NE(HouseProof::RunSeed(7, 1), HouseProof::RunSeed(7, 2));
}

TEST_F(HouseProofTest, WithoutTheGamesProgramNothingIsProvenAndOneLineSaysWhy) {
    LogCapture log;
    HouseProof::gameExecutable = "/nonexistent/homeheist";
    HouseProof proof(HouseGenerator::Generate(1, 1), 300, 1, 3);
    EXPECT_EQ(Verdict(proof), HouseProof::Outcome::Failed);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("/nonexistent/homeheist"), std::string::npos) << log.Errors().front();
}

}  // namespace
}  // namespace hh::test
