# Run after an area's test executable is built: writes the names of its test
# classes, one a line, to OUT, for ctest to run each class as a test of its
# own (see the area's <area>_tests.cmake in the build folder).
#
#   cmake -D EXE=<tests_area> -D OUT=<file> -P ListClasses.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ${EXE} --list-classes
  OUTPUT_VARIABLE classes
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR classes STREQUAL "")
  message(FATAL_ERROR "${EXE} --list-classes failed (${status}): no test classes to register")
endif()
# Only rewritten when the classes changed, so ctest's list stays put otherwise.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL classes)
  file(WRITE "${OUT}" "${classes}")
endif()
