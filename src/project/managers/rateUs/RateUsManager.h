#pragma once
// The rate-us policy; built after the save store (it reads the rate-us record). The policy and
// the native rating dialog arrive with the platform-services subsystem.
namespace project::managers::rateUs {

class RateUsManager {};

}  // namespace project::managers::rateUs
