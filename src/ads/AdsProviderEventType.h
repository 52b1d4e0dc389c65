#pragma once
// The names of the ads provider's events.

namespace ads {

class AdsProviderEventType {
public:
    AdsProviderEventType() = delete;
    static constexpr const char* INTERSTITIAL_SHOWN = "interstitial_shown";
    static constexpr const char* INTERSTITIAL_CLOSED = "interstitial_closed_by_user";
    // Also raised inside startShowInterstitial when one is loaded already: listen first.
    static constexpr const char* INTERSTITIAL_READY_TO_SHOW = "interstitial_start_show";
    static constexpr const char* INTERSTITIAL_FAILED = "interstitial_failed";
    static constexpr const char* INTERSTITIAL_SHOW_FAILED = "interstitial_show_failed";
    static constexpr const char* REWARDED_VIDEO_REWARDED = "rewarded_video_rewarded";
    static constexpr const char* REWARDED_VIDEO_CANCELED = "rewarded_video_canceled";
    static constexpr const char* REWARDED_VIDEO_FAILED = "rewarded_video_failed";
    static constexpr const char* REWARDED_VIDEO_START_SHOW = "rewarded_video_start_show";
};

}  // namespace ads
