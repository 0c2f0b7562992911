#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hh::test {

// A headless engine with a fixed frame time, a log capture and a temporary data folder.
class TestWorld : public ::testing::Test {
protected:
    static constexpr float frameTime = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    void StepFrames(int frames);
    void StepSeconds(float seconds);
    // Runs one frame at a time until `done` holds, at most `seconds` of frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10);
    // Loads a build-list scene now and runs the frame that follows.
    void LoadScene(int buildIndex);

    std::filesystem::path dataDir;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Engine> engine;
};

}  // namespace hh::test
