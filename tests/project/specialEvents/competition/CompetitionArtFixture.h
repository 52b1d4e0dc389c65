#pragma once
// The competition's generated art in memory for a test: the dialogs that need it then build at
// once, as they do once the art has loaded in the game.
#include <gtest/gtest.h>

#include "orrinFramework/managers/resources/FeatureArt.h"
#include "platform/assets/AssetPaths.h"
#include "project/specialEvents/competition/CompetitionArt.h"
#include "project/specialEvents/competition/CompetitionResources.h"
#include "support/assets/AssetFixtures.h"

namespace competition_test {

inline void loadCompetitionArt() {
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    bool ready = false;
    project::specialEvents::competition::CompetitionArt::get()->request([&] { ready = true; });
    ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; }))
        << "the competition art did not load";
    ASSERT_TRUE(project::specialEvents::competition::CompetitionResources::isLoaded());
}

}  // namespace competition_test
