/*
 * Does all its work in build(): when the saved record says a quest level was launched, it stamps
 * the last played slot and calculates the failure, then it changes to a new level map.
 */
#include "project/specialEvents/xmasGift/SantaQuestDefeatDialog.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/FailuresDataCalculator.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

namespace project::specialEvents::xmasGift {

void SantaQuestDefeatDialog::build() {
    const auto& data = appData();
    if (data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched) {
        // Without its slot the failure row is still written; only the stamp is missing.
        if (auto* slot = data::SantaEventData::GetLastPlayedEventLevelData()) {
            slot->SetTimeForLevelFailure();
            _stamped = true;
        }
        std::make_shared<location::FailuresDataCalculator>()->calculateFailure();
    }
    // Outside the check, so missing data or an unlaunched level still leads to the map.
    app().changeScreen(screen::levelPack::LevelPack::create());
}

}  // namespace project::specialEvents::xmasGift
