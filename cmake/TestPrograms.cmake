# How the test programs are compiled.  Most of a test source's compile time is GoogleTest's (and, in
# the widget tests, Qt's) headers and the code its macros expand to; the code under test is compiled
# in its own libraries, with the tree's flags, whatever is set here.
#
#   ruledchart_test_program(target [HEADER ...])
#       Precompiles the given headers, then <gtest/gtest.h>, once for the program's sources (a header
#       that must come first, such as the Win32 back end's Win32Api.h, is given first; programs with
#       none share one precompiled <gtest/gtest.h>), and compiles
#       those sources with RULEDCHART_TEST_CODE_FLAGS.  In a cross build (Windows, run under Wine),
#       CTest's test of each case reads its result from one run of the whole program
#       (tests/wine/gtest-batch): each start under Wine costs about a second.  Call it before
#       gtest_discover_tests, which takes the program's emulator from it.

set(RULEDCHART_TEST_CODE_FLAGS "" CACHE STRING
    "Compile options for the test programs' own sources, such as -O0: the code they test keeps the tree's flags")

function(ruledchart_test_code_flags target)
  if(RULEDCHART_TEST_CODE_FLAGS)
    target_compile_options(${target} PRIVATE ${RULEDCHART_TEST_CODE_FLAGS})
  endif()
endfunction()

# The precompiled <gtest/gtest.h> that the programs without headers of their own share.
function(ruledchart_shared_test_pch)
  if(TARGET test_framework_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/test_framework_pch.cpp)
  file(WRITE ${source} "// The precompiled test framework header is made for this empty source.\n")
  add_library(test_framework_pch OBJECT ${source})
  target_link_libraries(test_framework_pch PRIVATE GTest::gtest)
  target_precompile_headers(test_framework_pch PRIVATE <gtest/gtest.h>)
  ruledchart_test_code_flags(test_framework_pch)
endfunction()

function(ruledchart_test_program target)
  if(ARGN)
    target_precompile_headers(${target} PRIVATE ${ARGN} <gtest/gtest.h>)
  else()
    ruledchart_shared_test_pch()
    target_precompile_headers(${target} REUSE_FROM test_framework_pch)
  endif()
  ruledchart_test_code_flags(${target})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
      "/usr/bin/python3;${PROJECT_SOURCE_DIR}/tests/wine/gtest-batch;--results;${CMAKE_BINARY_DIR}/gtest-batches;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endfunction()
