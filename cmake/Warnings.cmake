# Every project target links this: warnings are errors in our own code only.
add_library(morrowhilldon_warnings INTERFACE)
target_compile_options(morrowhilldon_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Werror)

# morrowhilldon_library(NAME SOURCES... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per subsystem folder; includes are rooted at the repository
# ("engine/core/GameObject.h", "game/base/MyEvents.h").
function(morrowhilldon_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE morrowhilldon_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# morrowhilldon_tests(NAME SOURCES... LIBS ...)
# One GoogleTest executable per subsystem; ctest sees every TEST as its own case.
function(morrowhilldon_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} morrowhilldon_test_support GTest::gmock GTest::gtest_main morrowhilldon_warnings)
  target_compile_definitions(${name} PRIVATE MORROWHILLDON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Table cases print by their names (tests/support/CaseNames.h).
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/CaseNames.h)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "MORROWHILLDON_CONTENT=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 60)
endfunction()
