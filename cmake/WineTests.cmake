# Tests of the Windows build that show windows under Wine.  Every such test takes the resource lock
# "wine_desktop": all programs of one Wine session share one Windows desktop, with one foreground
# window and one keyboard focus, even when they are on different X displays, so two of them at once
# would take each other's keys and focus.  Tests without windows (the unit tests) still run in parallel.
#
#   ruledchart_add_wine_e2e_test(NAME name SCRIPT script.py [EXE target] [TIMEOUT seconds] [PREFIX dir]
#                                [ARGS ...])
#       A Python script built on tests/wine/winehost.py, run with --exe (default: the ruledchart
#       target), --prefix (the build tree's Wine prefix) and --artifacts (a folder of its own).  With
#       PREFIX the script runs in that prefix instead, which has a Wine session and so a desktop of its
#       own: it takes no lock, and the script starts and ends that session itself.
#
#   ruledchart_wine_gui_tests(target ...)
#       For a GoogleTest program whose tests create windows: discovers its tests and runs each on a
#       private Xvfb (RULEDCHART_WINE_XVFB=1, see tests/wine/wine-run), under the lock.

include(GoogleTest)

set(RULEDCHART_E2E_PYTHON /usr/bin/python3 CACHE FILEPATH "Python used by the end-to-end tests")

function(ruledchart_add_wine_e2e_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SCRIPT;EXE;TIMEOUT;PREFIX" "ARGS")
  if(NOT arg_EXE)
    set(arg_EXE ruledchart)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set(prefix ${RULEDCHART_WINE_PREFIX})
  if(arg_PREFIX)
    set(prefix ${arg_PREFIX})
  endif()
  get_filename_component(script ${arg_SCRIPT} ABSOLUTE)
  add_test(NAME ${arg_NAME}
    COMMAND ${RULEDCHART_E2E_PYTHON} ${script}
            --exe $<TARGET_FILE:${arg_EXE}>
            --prefix ${prefix}
            --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts/${arg_NAME}
            ${arg_ARGS})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "win32;e2e")
  if(NOT arg_PREFIX)
    set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK wine_desktop)
  endif()
endfunction()

function(ruledchart_wine_gui_tests target)
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "win32" ENVIRONMENT RULEDCHART_WINE_XVFB=1 RESOURCE_LOCK wine_desktop)
endfunction()
