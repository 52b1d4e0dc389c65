#pragma once
// The device's text entry for tests: records whether it was started and how often.
#include "platform/app/TextInputService.h"

namespace support::app {

class FakeTextInputService : public platform::app::TextInputService {
public:
    void start() override {
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    bool active = false;
    int starts = 0;
};

}  // namespace support::app
