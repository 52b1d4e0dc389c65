#pragma once
// The rate-us policy; built after the save store (it reads the rate-us record). The policy and
// the native rating dialog arrive with the platform-services subsystem.
namespace project::managers::rateUs {

class RateUsManager {
public:
    // Whether the rate-us dialog is due; the policy comes with the platform services.
    bool canShowRateDialog() const { return rateDue; }
    bool rateDue = false;
};

}  // namespace project::managers::rateUs
