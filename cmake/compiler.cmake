# Compiler and linker settings for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Battle results depend on these two, so they also go to whoever links brask_core.
set(BRASK_DETERMINISM_FLAGS -fwrapv -ffp-contract=off)
add_compile_options(${BRASK_DETERMINISM_FLAGS})

# Designated initialisers leave members at their defaults on purpose, and overrides ignore parameters.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports these inside the standard library's own string, vector and optional code when optimising.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
endif()
if(BRASK_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(BRASK_SANITIZERS)
  add_compile_options(-fsanitize=${BRASK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${BRASK_SANITIZERS})
endif()
if(BRASK_BUILD_FUZZERS)
  # Coverage for the fuzzers' guidance in every library; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(BRASK_CCACHE ccache)
if(BRASK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Without these two, ccache refuses every unit that uses a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${BRASK_CCACHE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A cached precompiled header must not carry the time of a header in another checkout.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

find_program(BRASK_MOLD mold)
if(BRASK_MOLD AND NOT CMAKE_CROSSCOMPILING)
  add_link_options(-fuse-ld=mold)
endif()
