# corvanta_library(NAME [QT] DIR dirs... [DEPS libs...] [TEST_DEPS libs...])
#
# One folder is one library: NAME is built from every .cpp under DIR (a
# folder of headers only gives an INTERFACE library) and, when tests/DIR
# holds tests, a GoogleTest executable NAME_tests registered with CTest.
# Only parts that call one another (the language core) may name several
# folders: they cannot be layered into libraries of their own.
#
# DEPS are what the library stands on: libraries of this project and
# imported targets (TBB::tbb, Qt6::Gui, ...).  The project libraries among
# them, taken transitively, are the only ones whose headers the library may
# include; the `layering` test checks every include against that list.
# TEST_DEPS are further libraries that only the tests link; without one of
# them (a library this configuration does not build) the tests are left
# out.  A test folder may bring its own main (set-up before the tests run);
# it takes precedence over the one of GTest::gtest_main.
# QT marks a library of Qt widgets: its sources and tests go through moc and
# rcc (AUTOMOC, AUTORCC).  A Qt test folder's TestMain.cpp includes
# tests/support/QtTestMain.h, which makes the QApplication the tests need.
# The headers every test executable precompiles: GoogleTest and the heavy
# standard headers that nearly every test includes (about two seconds of
# parsing per test source otherwise).
set(CORVANTA_TEST_PCH_HEADERS
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <any> <atomic> <chrono> <cmath> <cstdint> <functional> <limits> <map>
    <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view> <thread>
    <tuple> <unordered_map> <utility> <variant> <vector>)

function(corvanta_library name)
  cmake_parse_arguments(ARG "QT" "" "DIR;DEPS;TEST_DEPS" ${ARGN})
  set(dir ${ARG_DIR})
  set(sources "")
  set(headers "")
  set(testsources "")
  foreach(d IN LISTS dir)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
    file(GLOB_RECURSE t CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND sources ${s})
    list(APPEND headers ${h})
    list(APPEND testsources ${t})
  endforeach()
  set(deps "")
  set(projectdeps "")
  foreach(d IN LISTS ARG_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
      get_target_property(isours ${d} CORVANTA_DIR)
      if(isours)
        list(APPEND projectdeps ${d})
      endif()
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${deps})
  elseif(headers)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${deps})
  else()
    return()
  endif()
  set_target_properties(${name} PROPERTIES CORVANTA_DIR "${dir}" CORVANTA_DEPS "${projectdeps}")
  if(ARG_QT AND sources)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANTA_LIBRARIES ${name})

  set(testdeps "")
  set(missingtestdeps "")
  foreach(d IN LISTS ARG_TEST_DEPS)
    if(TARGET ${d})
      list(APPEND testdeps ${d})
    else()
      list(APPEND missingtestdeps ${d})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES CORVANTA_TEST_DEPS "${testdeps}")
  # Tests that need a library this configuration leaves out (the Qt parts
  # with CORVANTA_GUI off) are left out too, rather than failing to link.
  if(CORVANTA_TESTS AND testsources AND missingtestdeps)
    message(STATUS "${name}_tests left out: it needs ${missingtestdeps}")
  endif()
  if(CORVANTA_TESTS AND testsources AND NOT missingtestdeps)
    add_executable(${name}_tests ${testsources})
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE ${name} ${testdeps} corvanta_test_support
                          GTest::gmock GTest::gtest_main)
    if(ARG_QT)
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
    if(CORVANTA_PCH)
      target_precompile_headers(${name}_tests PRIVATE ${CORVANTA_TEST_PCH_HEADERS})
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# Writes, for the `layering` test, every library's folder and the project
# libraries it may include from (itself and its DEPS, transitively; for its
# tests also the TEST_DEPS).
function(corvanta_write_layering file)
  get_property(libs GLOBAL PROPERTY CORVANTA_LIBRARIES)
  set(out "set(LIBS \"${libs}\")\n")
  foreach(lib IN LISTS libs)
    get_target_property(dir ${lib} CORVANTA_DIR)
    _corvanta_closure(${lib} closure)
    get_target_property(testdeps ${lib} CORVANTA_TEST_DEPS)
    set(testclosure ${closure})
    foreach(t IN LISTS testdeps)
      get_target_property(isours ${t} CORVANTA_DIR)
      if(isours)
        _corvanta_closure(${t} c)
        list(APPEND testclosure ${c})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES testclosure)
    string(APPEND out "set(DIR_${lib} \"${dir}\")\n")
    string(APPEND out "set(ALLOWED_${lib} \"${closure}\")\n")
    string(APPEND out "set(TEST_ALLOWED_${lib} \"${testclosure}\")\n")
  endforeach()
  file(WRITE ${file} "${out}")
endfunction()

function(_corvanta_closure lib outvar)
  set(result ${lib})
  set(todo ${lib})
  while(todo)
    list(POP_FRONT todo cur)
    get_target_property(ds ${cur} CORVANTA_DEPS)
    foreach(d IN LISTS ds)
      if(NOT d IN_LIST result)
        list(APPEND result ${d})
        list(APPEND todo ${d})
      endif()
    endforeach()
  endwhile()
  set(${outvar} ${result} PARENT_SCOPE)
endfunction()

# corvanta_benchmark(NAME LINKS libs...): bench/NAME.cpp as the Google
# Benchmark program bench_NAME, with the support code of bench/support/ and
# the allocator the application ships (cmake/Allocator.cmake).
function(corvanta_benchmark name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} bench_support)
  corvanta_use_allocator(bench_${name})
endfunction()
