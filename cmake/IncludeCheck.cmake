# Run as a test: cmake -DSRC=<src folder> -P IncludeCheck.cmake
# The layers (DESIGN.md) by their includes: each folder of src/ includes only its own layer and
# the layers below it, and only the platform layer includes the device libraries' headers (SDL,
# GL, curl, SQLite). The link checks (LayerCheck.cmake) catch calls; this catches includes that
# compile without a call (types, inline code).
#   platform/        -> platform/
#   orrinFramework/  -> orrinFramework/, platform/
#   zentrope/        -> zentrope/, orrinFramework/, platform/
#   the game         -> anything of src/
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "SRC not set")
endif()

# The framework's feature art disposes the animation library it was handed through the library's
# own abstract interface; that one header is the framework's only view of the runtime.
set(_allowed "orrinFramework/managers/resources/FeatureArt.cpp -> zentrope/display/LibraryZentrope.h")

set(_faults "")
set(_count 0)
foreach(_layer platform orrinFramework zentrope project)
  if(_layer STREQUAL "platform")
    set(_may "platform/")
  elseif(_layer STREQUAL "orrinFramework")
    set(_may "orrinFramework/;platform/")
  elseif(_layer STREQUAL "zentrope")
    set(_may "zentrope/;orrinFramework/;platform/")
  else()
    set(_may "")
  endif()
  file(GLOB_RECURSE _files ${SRC}/${_layer}/*.h ${SRC}/${_layer}/*.cpp)
  foreach(_f IN LISTS _files)
    file(RELATIVE_PATH _rel ${SRC} ${_f})
    file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(_line IN LISTS _lines)
      math(EXPR _count "${_count} + 1")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" _inc "${_line}")
      if(NOT _layer STREQUAL "platform" AND _inc MATCHES "^(SDL|GL/|GLES|curl/|sqlite3)")
        list(APPEND _faults "${_rel} includes the device library header ${_inc}")
        continue()
      endif()
      if(_may STREQUAL "" OR NOT _line MATCHES "\"")
        continue()
      endif()
      set(_ok FALSE)
      foreach(_p IN LISTS _may)
        string(FIND "${_inc}" "${_p}" _at)
        if(_at EQUAL 0)
          set(_ok TRUE)
        endif()
      endforeach()
      # Headers beside the file (no folder) belong to its own package.
      if(NOT _inc MATCHES "/")
        set(_ok TRUE)
      endif()
      if(NOT _ok AND NOT "${_rel} -> ${_inc}" IN_LIST _allowed)
        list(APPEND _faults "${_rel} includes ${_inc}, a layer above ${_layer}/")
      endif()
    endforeach()
  endforeach()
endforeach()
list(LENGTH _faults _n)
if(_n GREATER 0)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "includes across the layers:\n  ${_text}")
endif()
message(STATUS "${_count} includes checked, all within their layers")
