// The gift quest's outside input: the remote "santa_event_config" object (read, timed over a
// few clock readings, its levels chosen) and the saved record (read, its slot rules asked,
// written back and read again), each within the REST client's size and depth limits; and the
// date-time texts of both.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "project/cloud/Parse.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace project::specialEvents::xmasGift::data;
    static const auto clock = [] {
        auto c = std::make_shared<platform::core::ManualClock>(1'800'000'000'000);
        platform::core::Clock::setDevice(c);
        return c;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto at = platform::core::DateText::parse(text))
        (void)platform::core::DateText::parse(platform::core::DateText::localIso(*at));
    const nlohmann::json reply = project::cloud::Parse::parseReply(text);
    auto event = SantaEventData::ParseEventData(reply);
    for (std::int64_t step : {0LL, 1LL, 3'600'000LL, -86'400'000LL, 40'000'000'000LL}) {
        clock->setNowMs(1'800'000'000'000 + step);
        event->updateData();
        (void)event->Levels();
    }
    const auto record = SantaQuestSavableDataHelper::Parse(reply);
    (void)record->GetOneEventScore();
    for (const auto& slot : record->levelsData)
        (void)platform::core::DateText::parse(slot.lastPlayTime);
    // The save store writes the record as text: it must always encode.
    (void)record->toObject().dump();
    const auto back = SantaQuestSavableDataHelper::Parse(record->toObject());
    if (back->toObject() != record->toObject())
        __builtin_trap();
    return 0;
}
