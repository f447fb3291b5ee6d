# How the test programs' own sources are compiled.  Most of a test source's compile time is the code
# GoogleTest's macros expand to, optimised; the code under test is compiled in its own libraries, with
# the tree's flags, whatever is set here.  (Precompiled headers were measured too: they made no tree
# faster, since parsing is the small part of these sources' time, and the plain tree slower.)
#
#   ruledchart_test_program(target)
#       Compiles the program's sources with RULEDCHART_TEST_CODE_FLAGS.  In a cross build (Windows,
#       run under Wine), CTest's test of each case reads its result from one run of the whole
#       program (tests/wine/gtest-batch): each start under Wine costs about a second.  Call it
#       before gtest_discover_tests, which takes the program's emulator from it.
#
#   ruledchart_test_code_flags(target)
#       Only the flags, for test support libraries and the cross build's GoogleTest.

set(RULEDCHART_TEST_CODE_FLAGS "" CACHE STRING
    "Compile options for the test programs' own sources, such as -O0: the code they test keeps the tree's flags")

function(ruledchart_test_code_flags target)
  if(RULEDCHART_TEST_CODE_FLAGS)
    target_compile_options(${target} PRIVATE ${RULEDCHART_TEST_CODE_FLAGS})
  endif()
endfunction()

function(ruledchart_test_program target)
  ruledchart_test_code_flags(${target})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
      "/usr/bin/python3;${PROJECT_SOURCE_DIR}/tests/wine/gtest-batch;--results;${CMAKE_BINARY_DIR}/gtest-batches;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endfunction()
