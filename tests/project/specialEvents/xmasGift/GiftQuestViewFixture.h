#pragma once
// The gift quest's icons and dialogs on a plain screen: the screen fixture's stage, layers and
// main clock, a save store in memory that a restart reads back, a manual device clock that moves
// with the frames, a recording HTTP client for the cloud rows, a fake sound engine, and the
// gift quest's manager with an event whose window opened an hour ago.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/TimeZone.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/PropertyTweener.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/localization/Language.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenFixture.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/audio/FakeAudioEngine.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace giftquest_test {

class BlankScreen : public project::screen::Screen {
public:
    BlankScreen() : Screen("blank") {}
};

class GiftQuestViewFixture : public screen_test::ScreenFixture {
protected:
    using Manager = project::specialEvents::xmasGift::SantaQuestEventManager;
    using Event = project::specialEvents::xmasGift::data::SantaEventData;
    using Record = project::specialEvents::xmasGift::data::SantaQuestSavableData;
    static constexpr std::int64_t SEC = 1000;
    static constexpr std::int64_t MIN = 60 * SEC;
    static constexpr std::int64_t HOUR = 60 * MIN;
    // The window opened at START and lasts 12 hours; now is an hour in.
    static constexpr std::int64_t START = 1'800'000'000'000;

    void SetUp() override {
        ScreenFixture::SetUp();
        platform::core::TimeZone::setFixed(0);
        clock = std::make_shared<platform::core::ManualClock>(START + HOUR);
        platform::core::Clock::setDevice(clock);
        http = support::net::FakeHttpClient::create();
        http->respond(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(R"({"objectId":"row1"})", 201));
        http->respond(platform::net::Method::Put, "", support::net::FakeHttpClient::ok("{}"));
        platform::net::HttpClient::setDevice(http);
        audio = support::audio::FakeAudioEngine::create();
        platform::audio::AudioEngine::setShared(audio);
        keptConfig = Main::SantaEventConfig;
        store = support::store::MemoryStore::create();
        start();
        showScreen();
    }
    void TearDown() override {
        if (screen && !screen->isDisposed)
            screen->destroy();
        screen.reset();
        manager.reset();
        Main::SantaEventConfig = keptConfig;
        platform::core::TimeZone::setFixed(std::nullopt);
        ScreenFixture::TearDown();
        platform::audio::AudioEngine::setShared(nullptr);
        platform::core::Clock::setDevice(nullptr);
    }

    static nlohmann::json config() {
        return {{"name", "quest"},
                {"startTime", platform::core::DateText::localIso(START)},
                {"duration", 12},
                {"delay", 12},
                {"availableFromLevel", 12},
                {"levelsId", {101, 102, 103}},
                {"freeGift", {{{"name", "hammer"}, {"count", 1}}}},
                {"levels_delay", 0.5},
                {"level_repeats", 2},
                {"chests_delay", 24}};
    }
    // A fresh save store (or the stored copy), the sounds, the cloud and the gift quest.
    void start(const nlohmann::json& c = config()) {
        auto data = std::make_shared<project::data::AppData>(store);
        app().data = data;
        data->initialize();
        data->setPlayerId("me");
        app().cloudManager = std::make_shared<project::cloud::CloudManager>();
        auto library = std::make_shared<platform::audio::SoundLibrary>(audio);
        for (const auto name :
             {project::sound::assets::ClickS, project::sound::assets::Chest_openingS})
            library->add(audio->makeSound(std::string(name), 100));
        app().snd = std::make_shared<project::sound::SoundManager>(library);
        Main::SantaEventConfig = c;
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        manager = std::make_shared<Manager>();
        app().eventsManager->XmasEvent = manager;
        app().santaEventManager = manager;
        manager->refreshEventDataFromConfig();
        // The saved progress is the running iteration's.
        if (const auto e = manager->CurrentEvent(); e && data->santaQuestEventData) {
            e->updateData();
            data->santaQuestEventData->lastIterationPlay = e->CurrentIteration();
        }
    }
    // What a restart reads: a new save store over the last flushed copy. The copy is taken
    // first, as a killed process writes nothing more.
    void restart() {
        auto stored = store->stored(project::data::AppData::RECORD_NAME);
        if (screen && !screen->isDisposed)
            screen->destroy();
        store = support::store::MemoryStore::create();
        if (stored)
            store->putStored(project::data::AppData::RECORD_NAME, *stored);
        app().data.reset();
        start();
        showScreen();
    }
    void showScreen() {
        screen = std::make_shared<BlankScreen>();
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    std::shared_ptr<Event> event() { return manager ? manager->CurrentEvent() : nullptr; }
    Record& record() const {
        return *project::app::Application::instance().data->santaQuestEventData;
    }
    int flushes() const { return store->flushCount(project::data::AppData::RECORD_NAME); }
    int played(std::string_view name) const {
        int n = 0;
        for (const auto& p : audio->plays())
            n += p.sound == name && p.granted;
        return n;
    }
    // The dialogs on the screen, newest last.
    std::vector<std::shared_ptr<project::dialog::Dialog>> dialogs() const {
        return screen ? screen->dialogs : std::vector<std::shared_ptr<project::dialog::Dialog>>{};
    }
    template <class T>
    std::shared_ptr<T> last() const {
        const auto all = dialogs();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (auto d = std::dynamic_pointer_cast<T>(*it))
                return d;
        return nullptr;
    }
    // Frames with the device clock moving along (1/60 s each).
    void run(double s) {
        const int n = static_cast<int>(s * 60 + 0.999);
        for (int i = 0; i < n; ++i) {
            _carry += 1000.0 / 60;
            const auto ms = static_cast<std::int64_t>(_carry);
            _carry -= static_cast<double>(ms);
            clock->advanceMs(ms);
            frame();
            platform::tween::PropertyTweener::shared().update();
        }
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::net::FakeHttpClient> http;
    std::shared_ptr<support::audio::FakeAudioEngine> audio;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<Manager> manager;
    std::shared_ptr<project::screen::Screen> screen;
    nlohmann::json keptConfig;

private:
    double _carry = 0;
};

}  // namespace giftquest_test
