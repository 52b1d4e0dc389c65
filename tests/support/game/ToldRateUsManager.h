#pragma once
// A rate-us manager whose prompt is due exactly when the test says: for the screens that only
// ask whether to queue the prompt.
#include "project/managers/rateUs/RateUsManager.h"

namespace support::game {

class ToldRateUsManager : public project::managers::rateUs::RateUsManager {
public:
    bool due = false;
    bool canShowRateDialog() override { return due; }
};

}  // namespace support::game
