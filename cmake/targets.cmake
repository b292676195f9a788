# The three kinds of target that the project is made of. Each takes every source file below its folders.

# brask_glob_sources(<variable> [DIRS <folder>...] [EXCLUDE <folder>...]); the default is the current folder.
function(brask_glob_sources variable)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  list(TRANSFORM ARG_DIRS APPEND /*.cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_DIRS})
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# brask_add_library(<name> [DIRS ...] [EXCLUDE ...] [PUBLIC <library>...] [PRIVATE <library>...])
function(brask_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  brask_glob_sources(sources DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
  if(BRASK_BUILD_FUZZERS)
    brask_leave_routines_uncovered(${sources})
  endif()
endfunction()

# clang 14 cannot assemble a coroutine under the fuzzers' coverage ("a difference across sections"), so the files that
# hold one are built without it, and so without the precompiled header, which carries the coverage switch.
function(brask_leave_routines_uncovered)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} routines REGEX "co_(await|yield|return)" LIMIT_COUNT 1)
    if(routines)
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link
                                                       SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# brask_add_tests(<name> LABEL <CTest label> DIRS ... [EXCLUDE ...] LIBS <library>...)
function(brask_add_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "DIRS;EXCLUDE;LIBS" ${ARGN})
  brask_glob_sources(sources DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock_main)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled_tests.h)
  # Optimising test bodies costs far more than running them.
  target_compile_options(${name} PRIVATE -O0)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 600)
endfunction()

# brask_add_benchmark(<name> LIBS <library>...) builds <name>.cpp.
function(brask_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp allocation_count.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()
