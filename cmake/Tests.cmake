# qo_add_test_program(NAME LIBRARY DIR [INCLUDE_DIRS...]): one GoogleTest
# program of every *_test.cpp file in DIR, linked against LIBRARY; a folder's
# tests build as one program, so that a change relinks one binary, not dozens.
# Each test is labelled with its program's name, so that a build of some
# programs only (the ThreadSanitizer one) runs just theirs.
if(QO_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # What the tests of every tree share: the seeded mutation of the fuzz tests.
  add_library(qo_test_support INTERFACE)
  target_include_directories(qo_test_support INTERFACE "${PROJECT_SOURCE_DIR}/qo-engine/tests/shared")
endif()

function(qo_add_test_program name library dir)
  if(NOT QO_BUILD_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${library} qo_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${dir}" ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${name})
endfunction()
