# gf_layer_check(LIB): a program that links the whole of LIB (every object, needed or not) with
# only what LIB itself links, so an object calling into a library LIB does not link (a layer
# above it) fails the build. The program is never run.
function(gf_layer_check lib)
  if(NOT TARGET ${lib})
    return()
  endif()
  get_target_property(_type ${lib} TYPE)
  if(NOT _type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  add_executable(layer_check_${lib} ${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cpp)
  target_link_libraries(layer_check_${lib} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()
