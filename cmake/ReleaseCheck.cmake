# Run by scripts/release-check: cmake -DROOT=<repository> -DBIN=<game program> -P ReleaseCheck.cmake
# A release program holds no code of a developer class (no member, vtable or type information of
# one in its symbols) and refuses the developer tools' flag as unknown.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT BIN)
  message(FATAL_ERROR "ROOT and BIN must be set")
endif()
set(CMAKE_SOURCE_DIR ${ROOT})
include(${ROOT}/cmake/DevTools.cmake)

execute_process(COMMAND nm -C --defined-only ${BIN} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "release check: nm failed on ${BIN}")
endif()
string(LENGTH "${_symbols}" _size)
if(_size LESS 1000)
  message(FATAL_ERROR "release check: ${BIN} has almost no symbols; the check would prove nothing")
endif()
set(_faults "")
foreach(_class IN LISTS GF_DEV_CLASSES)
  # A name preceded by a space (after the symbol type or "vtable for ") and followed by "::" or
  # the line's end is the class's own; one inside a template's arguments is not code of it.
  string(REGEX MATCH " ${_class}(::[^\n]*)?\n" _hit "${_symbols}")
  if(_hit)
    string(STRIP "${_hit}" _hit)
    string(APPEND _faults "  ${_class}: ${_hit}\n")
  endif()
endforeach()
if(_faults)
  message(FATAL_ERROR "release check: developer classes in ${BIN}:\n${_faults}")
endif()

execute_process(COMMAND ${BIN} --dev-tools RESULT_VARIABLE _rc OUTPUT_VARIABLE _out
                ERROR_VARIABLE _err TIMEOUT 60)
if(NOT _rc EQUAL 2 OR NOT _err MATCHES "unknown flag '--dev-tools'")
  message(FATAL_ERROR "release check: ${BIN} --dev-tools should be refused as an unknown flag; "
                      "it exited with ${_rc}: ${_err}")
endif()
list(LENGTH GF_DEV_CLASSES _n)
message(STATUS "release check: none of ${_n} developer classes in ${BIN}; --dev-tools refused")
