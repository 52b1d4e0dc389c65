# The developer tools (cheat panel, layout tool, memory tracker, level tools and their windows)
# are compiled only with GF_DEV_TOOLS on; a release build holds none of them.
#
#   GF_DEV_SOURCES  repo-relative files or folders (a folder ends in "/") that exist only in a
#                   developer build: sources and their tests alike. With the option off they are
#                   dropped from every library and test program; with it on they compile into
#                   their layer's library like any other file.
#   GF_DEV_HOOKS    .cpp files of every build that test `#if GF_DEV_TOOLS`. Only these (and the
#                   developer sources) see the definition, so a release build of the game shares
#                   the compiler cache with a developer build for everything else. Headers never
#                   test it (their includers would disagree); the ctest dev_tools_hooks holds
#                   both rules.
#   GF_DEV_CLASSES  fully qualified developer classes; scripts/release-check fails when a release
#                   binary holds code of any of them.
#
# This file is also read by cmake -P scripts (DevToolsCheck.cmake, ReleaseCheck.cmake), so it
# only sets variables and defines functions.

set(GF_DEV_SOURCES
  src/project/cheats/
  tests/project/cheats/
  src/project/dataBaseManager/
  tests/project/dataBaseManager/
  tests/integration/cloud/DevLevelsClient_test.cpp
  src/MemoryTracker.cpp
  src/MemoryTracker.h
  src/MemoryTrackerEvent.h
  src/MemoryTrackerGCEvent.h
  src/orrinFramework/util/LayoutHelper.cpp
  src/orrinFramework/util/LayoutHelper.h
  src/project/editor/BugDialog.cpp
  src/project/editor/BugDialog.h
  src/project/editor/CheckBox.cpp
  src/project/editor/CheckBox.h
  src/project/editor/DeveloperText.cpp
  src/project/editor/DeveloperText.h
  src/project/editor/PersonDialog.cpp
  src/project/editor/PersonDialog.h
  src/project/editor/RemoveLevelDialog.cpp
  src/project/editor/RemoveLevelDialog.h
  src/project/editor/SavedLevelDialog.cpp
  src/project/editor/SavedLevelDialog.h
  src/project/editor/PrivateLevelPanel.cpp
  src/project/editor/PrivateLevelPanel.h
  src/project/screen/levels/
  tests/project/screen/levels/
  tests/game/LevelBrowserPictures_test.cpp
  tests/project/MemoryTracker_test.cpp
  tests/orrinFramework/util/LayoutHelper_test.cpp
  tests/project/location/QuickViewLayout_test.cpp
  tests/project/editor/DeveloperDialogs_test.cpp
  tests/game/DeveloperDialogPictures_test.cpp
  src/platform/app/StatsDisplay.cpp
  src/platform/app/StatsDisplay.h
  src/platform/display/BitmapData.cpp
  src/platform/display/BitmapData.h
  tests/platform/app/StatsDisplay_test.cpp
  tests/platform/app/RuntimeDevControls_test.cpp
  tests/integration/cloud/CheatsClearData_test.cpp
  tests/platform/display/BitmapData_test.cpp
  tests/integration/cloud/CompetitionCheatsIntegration_test.cpp
  tests/integration/cloud/DevToolsRun_test.cpp
  tests/integration/cloud/EditorRun_test.cpp
  src/project/editor/EditorScreen.cpp
  src/project/editor/EditorScreen.h
  src/project/editor/EditorTouchManager.cpp
  src/project/editor/EditorTouchManager.h
  src/project/editor/EditorTools.cpp
  src/project/editor/EditorTools.h
  src/project/editor/EditorCreator.cpp
  src/project/editor/EditorCreator.h
  src/project/editor/EditingEditorCreator.cpp
  src/project/editor/EditingEditorCreator.h
  src/project/editor/EditorPanel.cpp
  src/project/editor/EditorPanel.h
  src/project/editor/HexPanel.cpp
  src/project/editor/HexPanel.h
  src/project/editor/LockPanel.cpp
  src/project/editor/LockPanel.h
  src/project/editor/BonusPanel.cpp
  src/project/editor/BonusPanel.h
  src/project/editor/OtherPanel.cpp
  src/project/editor/OtherPanel.h
  src/project/editor/CopyPanel.cpp
  src/project/editor/CopyPanel.h
  src/project/editor/EditorBigPanel.cpp
  src/project/editor/EditorBigPanel.h
  src/project/editor/LevelValuePanel.cpp
  src/project/editor/LevelValuePanel.h
  src/project/editor/LevelNumPanel.cpp
  src/project/editor/LevelNumPanel.h
  src/project/editor/LevelTimePanel.cpp
  src/project/editor/LevelTimePanel.h
  src/project/editor/LevelScorePanel.cpp
  src/project/editor/LevelScorePanel.h
  src/project/editor/ColorCountPanel.cpp
  src/project/editor/ColorCountPanel.h
  src/project/editor/ColorCountIndicatorPanel.cpp
  src/project/editor/ColorCountIndicatorPanel.h
  src/project/editor/EditorLocation.cpp
  tests/project/editor/EditorScreen_test.cpp
  tests/project/editor/EditorTools_test.cpp
)

set(GF_DEV_HOOKS
  src/project/location/menu/StarProgress.cpp
  src/platform/app/CommandLine.cpp
  src/project/app/Application.cpp
  tests/project/app/Application_test.cpp
  tests/platform/app/DevToolsFlag_test.cpp
  src/project/location/QuickView.cpp
  src/project/screen/Screen.cpp
  src/platform/app/Runtime.cpp
)

set(GF_DEV_CLASSES
  project::dataBaseManager::DataBaseManager
  project::dataBaseManager::DevLevelReply
  project::dataBaseManager::DevLevelSettings
  project::cheats::Cheats
  project::cheats::CompetitionCheats
  project::cheats::SpecialEventsCheatDialog
  project::cheats::SantaQuestCheatDialog
  project::cheats::EndlessLevelsCheatDialog
  MemoryTracker
  orrinFramework::util::LayoutHelper
  project::editor::BugDialog
  project::editor::CheckBox
  project::editor::DeveloperText
  project::editor::PersonDialog
  project::editor::RemoveLevelDialog
  project::editor::SavedLevelDialog
  project::editor::PrivateLevelPanel
  project::screen::levels::Levels
  project::screen::levels::LevelCell
  platform::app::StatsDisplay
  platform::display::BitmapData
  project::editor::EditorScreen
  project::editor::EditorTouchManager
  project::editor::EditorTools
  project::editor::EditorCreator
  project::editor::EditingEditorCreator
  project::editor::EditorPanel
  project::editor::HexPanel
  project::editor::LockPanel
  project::editor::BonusPanel
  project::editor::OtherPanel
  project::editor::CopyPanel
  project::editor::EditorBigPanel
  project::editor::LevelValuePanel
  project::editor::LevelNumPanel
  project::editor::LevelTimePanel
  project::editor::LevelScorePanel
  project::editor::ColorCountPanel
  project::editor::ColorCountIndicatorPanel
)

# gf_dev_select(VAR TARGET_DIR): with the option off, drops the developer sources from the list
# VAR (absolute paths); with it on, defines GF_DEV_TOOLS=1 for those of them and for the hooks, as
# seen by targets made in TARGET_DIR (source properties belong to a directory).
function(gf_dev_select var dir)
  set(_kept "")
  foreach(_f IN LISTS ${var})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
    set(_dev FALSE)
    foreach(_e IN LISTS GF_DEV_SOURCES)
      if(_e MATCHES "/$")
        string(FIND "${_rel}" "${_e}" _at)
        if(_at EQUAL 0)
          set(_dev TRUE)
        endif()
      elseif(_rel STREQUAL _e)
        set(_dev TRUE)
      endif()
    endforeach()
    if(_dev AND NOT GF_DEV_TOOLS)
      continue()
    endif()
    list(APPEND _kept ${_f})
    if(GF_DEV_TOOLS AND (_dev OR _rel IN_LIST GF_DEV_HOOKS))
      set_property(SOURCE ${_f} DIRECTORY ${dir} APPEND PROPERTY COMPILE_DEFINITIONS GF_DEV_TOOLS=1)
    endif()
  endforeach()
  set(${var} ${_kept} PARENT_SCOPE)
endfunction()
