# Registers each test suite of a Google Test program as one CTest test that runs the suite's cases
# in one process (cmake -DPROGRAM=<test program> -DTESTS_FILE=<file of add_test lines>
# -DTIMEOUT=<s> -DWORKING_DIRECTORY=<folder> -P cmake/SuiteTests.cmake, after each build of the
# program; the CTest file of its folder includes what this writes). A process of a sanitizer-built
# test program costs a third of a second of processor time to start and to check for leaks at its
# end, more than most unit tests take: one process per case spent most of the suite's time on
# starting programs. Each suite still starts afresh, gtest names every failed case (and a skipped
# one, in a suite that passes), and the leak check at the end covers every case the process ran.

# The programs list their tests on Qt's offscreen platform, as they run them.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT ${TIMEOUT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot (a parameterized suite's name holds a slash); the cases
  # follow it, indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([=[${suite}]=] \"${PROGRAM}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen"
      " WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=])\n")
  endif()
endforeach()
file(WRITE "${TESTS_FILE}" "${script}")
