/*
 * Gives leaderboard views their art: the common atlas and game library from the application, the
 * competition's own from CompetitionResources. Each call asks the source again, and nothing is
 * stored here.
 */
#include "project/specialEvents/competition/LeaderBoardView.h"

#include "project/app/Application.h"
#include "project/specialEvents/competition/CompetitionResources.h"

namespace project::specialEvents::competition {

LeaderBoardView::Atlas LeaderBoardView::atlasCommon() {
    return app::Application::instance().commonAtlas;
}

LeaderBoardView::Library LeaderBoardView::libraryCommon() {
    return app::Application::instance().gameLib;
}

LeaderBoardView::Atlas LeaderBoardView::atlasLeaders() {
    return CompetitionResources::atlas();
}

LeaderBoardView::Library LeaderBoardView::libraryLeaders() {
    return CompetitionResources::library();
}

}  // namespace project::specialEvents::competition
