#pragma once
// Starts the endless levels and ties them to the player's progress: the remote settings are
// applied, every change of the saved maxDoneLevel runs the growth check, and the cloud sync
// hands over a higher progress before the store takes it.
#include <cstdint>

#include "project/abstract/Controller.h"

namespace project::managers::endlessLevels {

class EndlessLevelsController : public abstract::Controller {
public:
    // Applies the remote settings, subscribes the growth check to the store's
    // onMaxDoneChangedEvent, then runs it once. Called once the save store is initialised.
    void start();
    // The cloud's highest finished level, just before the store takes it.
    void syncModel(std::int32_t maxDone);
    void destroy() override;

private:
    void onMaxDoneChanged();
    bool _started = false;
};

}  // namespace project::managers::endlessLevels
