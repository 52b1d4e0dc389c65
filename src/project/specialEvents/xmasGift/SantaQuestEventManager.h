#pragma once
// The gift-quest manager. It reads Main::SantaEventConfig (nothing to do while it is null); the
// event itself arrives with the gift quest, and until then it never reports itself ready.
namespace project::specialEvents::xmasGift {

class SantaQuestEventManager {
public:
    void refreshEventDataFromConfig() { ++refreshes; }
    bool IsEventReady() const { return false; }
    int refreshes = 0;
};

}  // namespace project::specialEvents::xmasGift
