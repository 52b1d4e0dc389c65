# The module graph. A layer depends only on the layers below it (see DESIGN.md), except the
# designed reach of the framework's base classes into the game's application object, which is
# why gf_orrin and gf_project name each other (CMake allows cycles between static libraries).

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
gf_module(gf_platform_app     DIR platform/app     DEPS gf_platform_render gf_platform_assets gf_platform_ui
                                                        gf_platform_device gf_platform_audio gf_platform_store)
add_library(gf_platform INTERFACE)
target_link_libraries(gf_platform INTERFACE gf_platform_app)

# --- the game -------------------------------------------------------------------------------
gf_module(gf_orrin    DIR orrinFramework DEPS gf_platform)
gf_module(gf_zentrope DIR zentrope       DEPS gf_orrin PkgConfig::LIBZIP)
gf_module(gf_project  DIR project        EXCLUDE project/location/driver
                                           DEPS gf_orrin gf_zentrope PkgConfig::LIBZIP)
gf_module(gf_ads      DIR ads            DEPS gf_project)
if(TARGET gf_orrin)
  get_target_property(_orrin_type gf_orrin TYPE)
  if(_orrin_type STREQUAL "STATIC_LIBRARY")
    target_link_libraries(gf_orrin PUBLIC gf_project)
  endif()
endif()

# Top-level classes (Main, Game, DIZeroroRezor, RandomUtil, ...): src/*.cpp except the entry.
file(GLOB _top_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER _top_srcs EXCLUDE REGEX "/src/main\\.cpp$")
if(_top_srcs)
  add_library(gf_top STATIC ${_top_srcs})
  target_include_directories(gf_top PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(gf_top PUBLIC gf_ads gf_project)
else()
  add_library(gf_top INTERFACE)
  target_link_libraries(gf_top INTERFACE gf_ads gf_project)
endif()

# The game's packages read the statics of Main (stage size, scale), so the top level and the
# packages below it form one cycle too.
get_target_property(_top_type gf_top TYPE)
get_target_property(_project_type gf_project TYPE)
if(_top_type STREQUAL "STATIC_LIBRARY" AND _project_type STREQUAL "STATIC_LIBRARY")
  target_link_libraries(gf_project PUBLIC gf_top)
endif()

add_library(gf_game_all INTERFACE)
target_link_libraries(gf_game_all INTERFACE gf_top gf_ads gf_project gf_zentrope gf_orrin gf_platform)

# The headless board driver: not part of the game; tests, benchmarks and tools link it.
gf_module(gf_board_driver DIR project/location/driver DEPS gf_game_all)
if(TARGET gf_board_driver)
  target_compile_definitions(gf_board_driver PRIVATE GF_DRIVER_ASSETS="${CMAKE_BINARY_DIR}/assets")
endif()
