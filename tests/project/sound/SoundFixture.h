#pragma once
// Shared set-up of the sound and music tests: a manual device clock (which also drives the
// property tween engine and the channels' positions), a fake audio engine installed as the
// shared one, a library of named sounds, and a clean native audio bridge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/tween/PropertyTweener.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "support/audio/FakeAudioEngine.h"
#include "platform/core/ServiceContext.h"

namespace sound_test {

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        engine = support::audio::FakeAudioEngine::create();
        platform::audio::AudioEngine::setShared(engine);
        library = std::make_shared<platform::audio::SoundLibrary>(engine);
        for (const char* name : {"ClickS", "FailS", "BombS", "LUWingsS"})
            library->add(engine->makeSound(name, 1000));
        library->add(engine->makeSound("MenuS", 10000));
        library->add(engine->makeSound("GamePlayS", 8000));
        platform::tween::PropertyTweener::shared().removeAll();
    }
    void TearDown() override {
        platform::tween::PropertyTweener::shared().removeAll();
        platform::core::ServiceContext::resetForTests();
    }

    // Moves time on and lets the engine deliver notices and the tween engine move its tweens,
    // as one frame of the runtime does.
    void advance(int ms, int stepMs = 50) {
        for (int t = 0; t < ms; t += stepMs) {
            clock->advanceMs(std::min(stepMs, ms - t));
            engine->update();
            platform::tween::PropertyTweener::shared().update();
        }
    }
    int playsOf(const std::string& name) const {
        int n = 0;
        for (const auto& p : engine->plays())
            if (p.sound == name && p.granted)
                ++n;
        return n;
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::audio::FakeAudioEngine> engine;
    std::shared_ptr<platform::audio::SoundLibrary> library;
};

}  // namespace sound_test
