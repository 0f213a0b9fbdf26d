# Helpers shared by every folder's CMakeLists.txt.

# Warnings are errors in CI (RIRUDIR_WERROR=ON there), never in a user's own
# build, where a newer compiler's new warning would stop it.
option(RIRUDIR_WERROR "Treat compiler warnings as errors" OFF)

function(rirudir_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 and 13 report a "-Wrestrict" overlap inside std::string's own
  # operator+ at -O3 wherever a literal is prepended to a temporary string
  # (GCC bug 105329), a false alarm about the library, not our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(RIRUDIR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# rirudir_library(NAME [SHARED] [SOURCES ...] [DEPS ...])
# Without SOURCES, every *.cpp of the folder except *_test.cpp is compiled.
function(rirudir_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER A_SOURCES EXCLUDE REGEX "_test\\.cpp$")
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  rirudir_warnings(${name})
endfunction()

# rirudir_tests(NAME [SOURCES ...] [DEPS ...])
# One GoogleTest executable NAME_tests from the folder's *_test.cpp files.
function(rirudir_tests name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT A_SOURCES)
    return()
  endif()
  add_executable(${name}_tests ${A_SOURCES})
  set_target_properties(${name}_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    RIRUDIR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RIRUDIR_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  rirudir_warnings(${name}_tests)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
