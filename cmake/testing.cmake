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

# add_unit_test(NAME SOURCES src... LIBS lib... [LABELS l...] [TIMEOUT s])
# One program, one CTest entry (under Wine a process start costs a second).
function(add_unit_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${GTEST_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(labels unit ${T_LABELS})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}"
                       ENVIRONMENT "TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  if(PLUGIN_WINDOWS)
    # All programs of a run share one Wine prefix and so one registry, which
    # tests set: one at a time. (A test that reads no registry may clear
    # the lock to run beside the others.)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_registry)
  endif()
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
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  if(PLUGIN_WINDOWS)
    # All programs of a run share one Wine prefix and so one registry, which
    # tests set: one at a time. (A test that reads no registry may clear
    # the lock to run beside the others.)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_registry)
  endif()
endfunction()
