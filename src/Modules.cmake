# The module graph. A layer links only the layers below it (see DESIGN.md); where the framework
# must reach a layer above (the game's sound, the animation runtime's library builder), the game
# hands it an interface or a callback the framework declares. cmake/LayerCheck.cmake links
# each library on its own, whole, so a call into a layer above fails the build.

# --- platform: our stand-in for the phone's runtime ---------------------------------------
gf_module(gf_platform_core    DIR platform/core    DEPS Threads::Threads nlohmann_json::nlohmann_json)
gf_module(gf_platform_tween   DIR platform/tween   DEPS gf_platform_core)
gf_module(gf_platform_display DIR platform/display DEPS gf_platform_tween PkgConfig::FREETYPE pugixml::pugixml)
gf_module(gf_platform_render  DIR platform/render  DEPS gf_platform_display PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
gf_module(gf_platform_assets  DIR platform/assets  DEPS gf_platform_display gf_platform_net gf_platform_audio gf_platform_device PkgConfig::SDL2 PkgConfig::SDL2_IMAGE pugixml::pugixml)
gf_module(gf_platform_ui      DIR platform/ui      DEPS gf_platform_display gf_platform_tween)
gf_module(gf_platform_store   DIR platform/store   DEPS gf_platform_core PkgConfig::SQLITE3 PkgConfig::SDL2)
gf_module(gf_platform_net     DIR platform/net     DEPS gf_platform_core PkgConfig::CURL)
gf_module(gf_platform_audio   DIR platform/audio   DEPS gf_platform_tween PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
gf_module(gf_platform_device  DIR platform/device  DEPS gf_platform_core PkgConfig::SDL2)
gf_module(gf_platform_social  DIR platform/social  DEPS gf_platform_net gf_platform_device nlohmann_json::nlohmann_json)
gf_module(gf_platform_notifications DIR platform/notifications DEPS gf_platform_device nlohmann_json::nlohmann_json)
gf_module(gf_platform_ads     DIR platform/ads     DEPS gf_platform_display gf_platform_core)
gf_module(gf_platform_purchases DIR platform/purchases DEPS gf_platform_device nlohmann_json::nlohmann_json)
gf_module(gf_platform_webview DIR platform/webview DEPS gf_platform_net gf_platform_display pugixml::pugixml)
gf_module(gf_platform_app     DIR platform/app     DEPS gf_platform_render gf_platform_assets gf_platform_ui
                                                        gf_platform_device gf_platform_audio gf_platform_store)
add_library(gf_platform INTERFACE)
target_link_libraries(gf_platform INTERFACE gf_platform_app gf_platform_social gf_platform_notifications gf_platform_ads
                                            gf_platform_webview gf_platform_purchases)

# --- the framework, the animation runtime, the game ----------------------------------------
gf_module(gf_orrin    DIR orrinFramework DEPS gf_platform)
gf_module(gf_zentrope DIR zentrope       DEPS gf_orrin PkgConfig::LIBZIP)
# The game layer is one library: its packages (src/project, src/ads) and the top-level classes
# (Main, Game, DIZeroroRezor, RandomUtil, ...: src/*.cpp except the entry) call each other.
file(GLOB_RECURSE _game_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/project/*.cpp
     ${CMAKE_SOURCE_DIR}/src/ads/*.cpp)
list(FILTER _game_srcs EXCLUDE REGEX "/src/project/location/driver/")
file(GLOB _top_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER _top_srcs EXCLUDE REGEX "/src/main\\.cpp$")
gf_dev_select(_game_srcs ${CMAKE_CURRENT_SOURCE_DIR})
gf_dev_select(_top_srcs ${CMAKE_CURRENT_SOURCE_DIR})
add_library(gf_game STATIC ${_game_srcs} ${_top_srcs})
target_include_directories(gf_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gf_game PUBLIC gf_zentrope gf_orrin PkgConfig::LIBZIP)
# Older names of parts of the game layer.
add_library(gf_project ALIAS gf_game)
add_library(gf_top ALIAS gf_game)
add_library(gf_ads ALIAS gf_game)

add_library(gf_game_all INTERFACE)
target_link_libraries(gf_game_all INTERFACE gf_game gf_zentrope gf_orrin gf_platform)

# The headless board driver: not part of the game; tests, benchmarks and tools link it.
gf_module(gf_board_driver DIR project/location/driver DEPS gf_game_all)
if(TARGET gf_board_driver)
  target_compile_definitions(gf_board_driver PRIVATE GF_DRIVER_ASSETS="${CMAKE_BINARY_DIR}/assets")
endif()

# Every library of the layers above, linked on its own (cmake/LayerCheck.cmake).
if(NOT GF_FUZZ)
  include(${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake)
  foreach(_lib gf_platform_core gf_platform_tween gf_platform_display gf_platform_render
               gf_platform_assets gf_platform_ui gf_platform_store gf_platform_net
               gf_platform_audio gf_platform_device gf_platform_notifications gf_platform_ads gf_platform_webview
               gf_platform_purchases
               gf_platform_app gf_orrin gf_zentrope gf_game
               gf_board_driver)
    gf_layer_check(${_lib})
  endforeach()
endif()
