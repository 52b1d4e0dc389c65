#pragma once
// Erases the current player: in the cloud its rows, one class after another, then the player
// row; on the device the progress, the paid state, the publisher utility's record, a Facebook
// session and the save store. One eraser runs one erase and is then disposed by its owner.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"

namespace project::managers {

class PlayerEraseManager : public std::enable_shared_from_this<PlayerEraseManager> {
public:
    static inline const std::vector<std::string> ACCOUNT_DELETION_CLASSES = {"Device"};
    static inline const std::vector<std::string> COMPLETE_DELETION_CLASSES = {
        "DecorationEvent", "AdsRewards",  "BoostersPurchased",
        "Collectibles",    "Consent",     "Device",
        "DialogsShowing",  "Errors",      "Event1Board",
        "Failures",        "FbUsers",     "FreeBonus",
        "GameEconomy",     "GlobalBoard", "IAPs",
        "Invites",         "LevelData",   "NativeCrashes",
        "ResetProgress",   "Victories",   "abTestsSegmentations"};

    static std::shared_ptr<PlayerEraseManager> create() {
        return std::make_shared<PlayerEraseManager>();
    }

    // The account erase: the player's Device rows, then the player row.
    void deleteUserAccount() { start(ACCOUNT_DELETION_CLASSES); }
    // The full erase over every class of the player's rows.
    void startErasePlayer() { start(COMPLETE_DELETION_CLASSES); }

    bool isBusy() const { return _isBusy; }
    bool isDisposed() const { return _isDisposed; }
    // Raised without an argument once the erase has finished.
    const std::shared_ptr<orrinFramework::util::EventSender> completed =
        orrinFramework::util::EventSender::create(this);
    void dispose();

private:
    void start(const std::vector<std::string>& classes);
    void removeNext();
    void onClassRemoved();
    void clearLocalData();

    std::vector<std::string> _classes;
    std::size_t _index = 0;
    bool _isBusy = false;
    bool _isDisposed = false;
};

}  // namespace project::managers
