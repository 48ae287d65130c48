# GoogleTest for both builds, and how test programs are registered.
#
# Windows: GoogleTest is built from Debian's sources, and every test program
# runs under Wine through CMAKE_CROSSCOMPILING_EMULATOR (cmake/wine-run.sh),
# with a private WINEPREFIX and TMPDIR in the build folder. One persistent
# wineserver serves the whole ctest run (fixture "wine").

if(PLUGIN_WINDOWS)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR} CACHE STRING "" FORCE)
  set(GTEST_LIBS gtest gtest_main)
  set(GTEST_LIBS_NO_MAIN gtest)
  add_test(NAME wine_server_start
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-server.sh start ${CMAKE_BINARY_DIR})
  add_test(NAME wine_server_stop
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-server.sh stop ${CMAKE_BINARY_DIR})
  set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)
else()
  find_package(GTest REQUIRED)
  set(GTEST_LIBS GTest::gtest GTest::gtest_main)
  set(GTEST_LIBS_NO_MAIN GTest::gtest)
endif()

# Python for tests: Debian's interpreter, which sees python3-dateutil and
# python3-holidays.
find_program(TEST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TEST_PYTHON)
  find_program(TEST_PYTHON NAMES python3 REQUIRED)
endif()

# libfaketime, which moves the native libraries' clock in the tests.
find_library(FAKETIME_LIBRARY NAMES libfaketime.so.1 PATH_SUFFIXES faketime)

# uses_wine(TEST... [SHARES_NO_REGISTRY])
# The Windows build runs its tests under Wine: they need the run's
# wineserver (fixture "wine"). All programs of a run share one Wine prefix
# and so one registry, which tests set, so a test holds the lock
# "wine_registry" and runs alone among those that hold it.
# SHARES_NO_REGISTRY (the test sets no registry value and reads none that
# another test sets) drops the lock, so the test runs beside the others.
# Native builds: nothing. add_unit_test and add_python_test call it; a test
# area calls it again with SHARES_NO_REGISTRY for the tests that may run
# freely.
function(uses_wine)
  cmake_parse_arguments(W "SHARES_NO_REGISTRY" "" "" ${ARGN})
  if(NOT PLUGIN_WINDOWS)
    return()
  endif()
  set_tests_properties(${W_UNPARSED_ARGUMENTS} PROPERTIES FIXTURES_REQUIRED wine)
  if(W_SHARES_NO_REGISTRY)
    set_property(TEST ${W_UNPARSED_ARGUMENTS} PROPERTY RESOURCE_LOCK)
  else()
    set_tests_properties(${W_UNPARSED_ARGUMENTS} PROPERTIES RESOURCE_LOCK wine_registry)
  endif()
endfunction()

# add_unit_test(NAME SOURCES src... LIBS lib... [LABELS l...] [TIMEOUT s])
# One program, one CTest entry (under Wine a process start costs a second).
function(add_unit_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${GTEST_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(labels unit ${T_LABELS})
  # The plug-in's cache folder in the build, never the user's own.
  set_tests_properties(${name} PROPERTIES LABELS "${labels}"
                       ENVIRONMENT "TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/tmp/cache")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  uses_wine(${name})
endfunction()

# add_python_test(NAME SCRIPT [LABELS l...] [TIMEOUT s])
# An integration test driven by Python; it gets the build folder, whether
# the build is the Windows one, and the source folder.
function(add_python_test name script)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${TEST_PYTHON} ${script} --build ${CMAKE_BINARY_DIR}
                   --windows ${PLUGIN_WINDOWS} --source ${PROJECT_SOURCE_DIR})
  set(labels integration ${T_LABELS})
  # The one path setup: tests import tests/integration/import_paths first.
  # libfaketime for the tests that set the library's clock (tests/integration/clocks.py).
  # The plug-in's cache folder in the build, never the user's own (each
  # set_registry of tests/integration/harness.py gives a new one).
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT_MODIFICATION
    "PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests/integration;PLUGIN_FAKETIME_LIBRARY=set:${FAKETIME_LIBRARY};XDG_CACHE_HOME=set:${CMAKE_BINARY_DIR}/tmp/cache")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  uses_wine(${name})
endfunction()
