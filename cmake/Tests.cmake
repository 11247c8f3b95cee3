# qo_add_test_program(NAME LIBRARY DIR [INCLUDE_DIRS...]): one GoogleTest
# program of every *_test.cpp file in DIR, linked against LIBRARY; a folder's
# tests build as one program, so that a change relinks one binary, not dozens.
# Each test is labelled with its program's name, so that a build of some
# programs only (the ThreadSanitizer one) runs just theirs.
#
# Optimisation. Test sources compile at -Og in every tree, whatever the
# engine's level: the code under test keeps its tree's level (-O2 in the
# optimised tree, -O1 under ThreadSanitizer, -O0 under AddressSanitizer),
# while the tests' own code, mostly GoogleTest's expansions, is glue that
# gains nothing from optimising. It takes about 12% less compile time than
# -O2 or the sanitizer tree's -O0, and keeps the flow analysis that
# -Wmaybe-uninitialized needs, which -O0 would lose.
#
# Time limits. A test may use 60 s of processor time in the optimised tree,
# where the slowest (drawing every worked example's figures twice,
# ScenePaint.Every...) uses 17 s and the rest under 8 s; the sanitizer trees
# allow ten times as much, 600 s. The limit is kept by each program itself
# (tests/shared/time_limit.cpp), which names the test that ran over. On the
# clock a busy machine stretches a test several times (the same test took
# 60 s beside three other builds), so ctest's own limits, five times as much
# per test and an hour per sanitizer process, only end a test that hangs
# without working.
function(qo_test_optimisation target)
  target_compile_options(${target} PRIVATE -Og)
endfunction()

if(QO_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(QO_SANITIZE OR QO_SANITIZE_THREAD)
    set(qo_test_time_limit 600)
  else()
    set(qo_test_time_limit 60)
  endif()
  math(EXPR qo_test_clock_limit "${qo_test_time_limit} * 5")
  # What the tests of every tree share: the seeded mutation of the fuzz tests
  # and the time limit.
  add_library(qo_test_support OBJECT "${PROJECT_SOURCE_DIR}/qo-engine/tests/shared/time_limit.cpp")
  target_include_directories(qo_test_support PUBLIC "${PROJECT_SOURCE_DIR}/qo-engine/tests/shared")
  target_compile_definitions(qo_test_support PRIVATE QO_TEST_TIME_LIMIT=${qo_test_time_limit})
  target_link_libraries(qo_test_support PUBLIC GTest::gtest)
  qo_test_optimisation(qo_test_support)
endif()

function(qo_add_test_program name library dir)
  if(NOT QO_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  qo_test_optimisation(${name})
  target_link_libraries(${name} PRIVATE ${library} qo_test_support GTest::gtest GTest::gtest_main)
  qo_link_allocator(${name})
  target_include_directories(${name} PRIVATE "${dir}" ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/tests")
  if(QO_SANITIZE OR QO_SANITIZE_THREAD)
    # A few processes per program, each running every fourth test: a
    # sanitizer's start-up and exit checks cost about a second, which a
    # process per test paid a thousand times, while one process per program
    # left the run as long as its slowest program. The limit per test is the
    # program's own; this one ends a hang.
    foreach(shard RANGE 0 3)
      add_test(NAME ${name}/${shard} COMMAND ${name})
      set_tests_properties(${name}/${shard} PROPERTIES LABELS ${name} TIMEOUT 3600
                           ENVIRONMENT "GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${qo_test_clock_limit} LABELS ${name})
  endif()
endfunction()
