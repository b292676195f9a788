# Third-party libraries. scripts/packages.txt names the Debian package of each.

find_package(Threads REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The battle needs header-only libraries alone, so it cross-compiles and links statically with no further set-up.
function(brask_find_header_library target header)
  string(MAKE_C_IDENTIFIER "${target}_INCLUDE_DIR" directory)
  find_path(${directory} ${header} REQUIRED)
  add_library(${target} INTERFACE IMPORTED)
  if(CMAKE_CROSSCOMPILING)
    # Searched last, so that the target's own C library comes before the build machine's.
    target_compile_options(${target} INTERFACE "SHELL:-idirafter ${${directory}}")
  else()
    target_include_directories(${target} INTERFACE ${${directory}})
  endif()
  target_compile_definitions(${target} INTERFACE ${ARGN})
endfunction()

brask_find_header_library(deps::fmt fmt/format.h FMT_HEADER_ONLY)
brask_find_header_library(deps::rapidjson rapidjson/document.h RAPIDJSON_HAS_STDSTRING=1)
brask_find_header_library(deps::glm glm/glm.hpp)
brask_find_header_library(deps::cli11 CLI/CLI.hpp)

if(BRASK_BUILD_CLIENT OR BRASK_BUILD_TESTS)
  find_package(PkgConfig REQUIRED)
  find_package(Protobuf REQUIRED)
  find_package(ZLIB REQUIRED)
endif()

if(BRASK_BUILD_CLIENT)
  find_package(CURL REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(SQLite3 REQUIRED)
  pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip)
  pkg_check_modules(re2 REQUIRED IMPORTED_TARGET re2)
  pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
  # The C++ build of Lua raises its errors as exceptions, so they unwind through destructors.
  pkg_check_modules(lua REQUIRED IMPORTED_TARGET lua5.3-c++)
endif()

if(BRASK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(BRASK_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
