#pragma once
// Where the ads provider places its banner.

namespace ads {

class AdsProviderBannerPosition {
public:
    AdsProviderBannerPosition() = delete;
    static constexpr const char* TOP = "top";
    static constexpr const char* BOTTOM = "bottom";
};

}  // namespace ads
