#pragma once
// Developer logging switches. All off: no build of the game logs verbosely.
namespace orrinFramework::abstract {

class LogRules {
public:
    LogRules() = delete;
    static constexpr bool debugParseCalls = false;
    static constexpr bool debugStorySale = false;
    static constexpr bool debugStreakEvent = false;
    static constexpr bool debugFilesManager = false;
    static constexpr bool debugAssetManagers = false;
};

}  // namespace orrinFramework::abstract
