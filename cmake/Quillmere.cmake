# quillmere_library(<name> <source dir> [INCLUDE <dirs>...] [DEPS <targets>...])
# One static library per subsystem; every source below the directory belongs
# to it, so adding a file needs no edit here.
function(quillmere_library name dir)
  cmake_parse_arguments(ARG "" "" "INCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_INCLUDE)
      target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    if(ARG_INCLUDE)
      target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
    endif()
  endif()
endfunction()

# quillmere_tests(<dir> <libraries>...)
# Every directory below <dir> that holds *Test.cpp files compiles into an
# object library named after its path (test_AOS_Execute, ...): what a
# directory's tests need (include directories, compile definitions,
# dependencies, further sources) goes on that target. The directories below
# <dir> link into one test program, tests_<name of dir>, so that the libraries
# under test are linked once per area rather than once per directory; CTest
# still runs each test in its own process. A directory whose tests must end
# within a time sets QUILLMERE_TIMEOUT_<name> (seconds) before the call, and
# one that needs a link of its own sets QUILLMERE_OWN_PROGRAM_<name>: such a
# directory keeps a program of its own, named like its object library plus
# "_program"; QUILLMERE_COST_<name> beside it gives its tests a ctest COST,
# so that long ones start first. Sanitizer builds give timed tests four times as long.
# In a unity build (tests/CMakeLists.txt) the other directories of <dir>
# compile together, in one object library tests_<name of dir>_objects that
# takes every directory's settings, so that its batches hold 16 files rather
# than the one to three of a directory; a test file's local names are then
# unique within its area. File by file (-DCMAKE_UNITY_BUILD=OFF), each
# directory compiles with exactly its own settings.
function(quillmere_tests dir)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${dir}/*Test.cpp)
  set(dirs "")
  foreach(f ${test_files})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  get_filename_component(area ${dir} NAME)
  set(libraries ${ARGN} quillmere_test_support platform_testing GTest::gtest GTest::gmock GTest::gtest_main)
  set(shared "")
  set(shared_sources "")
  set(separate "")
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB sources CONFIGURE_DEPENDS ${d}/*.cpp)
    if(DEFINED QUILLMERE_TIMEOUT_${name})
      add_library(${name} OBJECT ${sources})
      target_link_libraries(${name} PRIVATE ${libraries})
      set(timeout ${QUILLMERE_TIMEOUT_${name}})
      if(QUILLMERE_SANITIZE OR QUILLMERE_ASAN OR QUILLMERE_TSAN)
        math(EXPR timeout "${timeout} * 4")
      endif()
      set(cost "")
      if(DEFINED QUILLMERE_COST_${name})
        set(cost COST ${QUILLMERE_COST_${name}})
      endif()
      quillmere_test_program(${name}_program ${name} ${libraries} TIMEOUT ${timeout} ${cost})
    elseif(QUILLMERE_OWN_PROGRAM_${name})
      add_library(${name} OBJECT ${sources})
      target_link_libraries(${name} PRIVATE ${libraries})
      set(cost "")
      if(DEFINED QUILLMERE_COST_${name})
        set(cost COST ${QUILLMERE_COST_${name}})
      endif()
      quillmere_test_program(${name}_program ${name} ${libraries} ${cost})
    elseif(CMAKE_UNITY_BUILD AND NOT DEFINED QUILLMERE_TEST_PCH_DIR)
      # The directory's own settings (include directories, definitions,
      # further sources, dependencies) are made on this target, which is
      # never built itself: its files compile with the area's others in
      # one object library, so that a unity batch holds up to 16 of them
      # rather than the few of one directory.
      add_library(${name} OBJECT EXCLUDE_FROM_ALL ${sources})
      target_link_libraries(${name} PRIVATE ${libraries})
      list(APPEND shared ${name})
      list(APPEND shared_sources ${sources})
    else()
      # File by file, each directory compiles with exactly its own settings.
      add_library(${name} OBJECT ${sources})
      target_link_libraries(${name} PRIVATE ${libraries})
      list(APPEND separate ${name})
    endif()
    quillmere_test_pch_use(${name})
    if(DEFINED QUILLMERE_TEST_PCH_DIR)
      set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
  if(separate)
    quillmere_test_program(tests_${area} ${separate} ${libraries})
  elseif(shared)
    set(objects tests_${area}_objects)
    add_library(${objects} OBJECT ${shared_sources})
    target_link_libraries(${objects} PRIVATE ${libraries})
    cmake_language(EVAL CODE "cmake_language(DEFER CALL quillmere_test_settings_take ${objects} ${shared})")
    quillmere_test_program(tests_${area} ${objects} ${libraries})
  endif()
endfunction()

# quillmere_test_pch_use(<target>)
# A test directory's target finds the precompiled GoogleTest header first
# (tests/CMakeLists.txt).
function(quillmere_test_pch_use target)
  if(DEFINED QUILLMERE_TEST_PCH_DIR)
    target_include_directories(${target} BEFORE PRIVATE ${QUILLMERE_TEST_PCH_DIR})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    add_dependencies(${target} quillmere_test_pch_placed)
  endif()
endfunction()

# The settings made on the directories' targets become their area's object
# library's, once every directory's settings are made.
function(quillmere_test_settings_take objects)
  get_target_property(own ${objects} SOURCES)
  foreach(target ${ARGN})
    foreach(property COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_OPTIONS)
      get_target_property(values ${target} ${property})
      if(values)
        set_property(TARGET ${objects} APPEND PROPERTY ${property} ${values})
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(NOT source IN_LIST own)
        target_sources(${objects} PRIVATE ${source})
      endif()
    endforeach()
    get_target_property(needs ${target} MANUALLY_ADDED_DEPENDENCIES)
    if(needs)
      add_dependencies(${objects} ${needs})
    endif()
  endforeach()
endfunction()

# quillmere_test_program(<program> <targets>... [TIMEOUT <seconds>] [COST <n>])
# A test program of the named test directories' objects and the libraries
# they test (linked directly, so that an object library among them, such as
# the console handler's code, lands in the program); each of its tests runs
# in a process of its own.
function(quillmere_test_program program)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST" "" ${ARGN})
  add_executable(${program})
  target_link_libraries(${program} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  if(TARGET quillmere_test_listeners)
    target_link_libraries(${program} PRIVATE quillmere_test_listeners)
  endif()
  if(TARGET quillmere_test_program_listeners)
    foreach(library quillmere_core quillmere_git quillmere_mui quillmere_components quillmere_shell quillmere_app)
      if(library IN_LIST ARG_UNPARSED_ARGUMENTS)
        target_link_libraries(${program} PRIVATE quillmere_test_program_listeners)
        break()
      endif()
    endforeach()
  endif()
  # Every test starts the program anew. A position-independent program has
  # its pointers relocated at each start: with the sanitizers' static data
  # that is some 650,000 relocations and a third of the start.
  target_link_options(${program} PRIVATE -no-pie)
  # Tests read the drawers laid beside the program (templates, licences,
  # help texts, the README), as the program itself does.
  add_dependencies(${program} quillmere_data_system)
  # What a directory's tests need at run time (the console handler, the data
  # drawers, helper programs) is added to its object library, later on;
  # the program takes it over once the directory's settings are all made.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL quillmere_test_program_needs ${program} ${ARG_UNPARSED_ARGUMENTS})")
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(properties ENVIRONMENT "QUILLMERE_PROGRAM_DIR=${QUILLMERE_PROGRAM_DIR}")
  if(ARG_TIMEOUT)
    # The test's own waits for its children end well before ctest ends
    # the test, to report where a child hung (sim::testDeadline).
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT_MODIFICATION "QUILLMERE_TEST_TIMEOUT=set:${ARG_TIMEOUT}")
  endif()
  if(ARG_COST)
    # ctest starts the costliest tests first; without a record of earlier
    # runs (a fresh build) it would start them in their order.
    list(APPEND properties COST ${ARG_COST})
  endif()
  # Listing a whole area's tests (a sanitizer build's, on a busy machine) may
  # take longer than the default 5 s.
  gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ${properties})
endfunction()

# The dependencies added to the named targets become the program's own.
function(quillmere_test_program_needs program)
  foreach(target ${ARGN})
    if(TARGET ${target})
      get_target_property(needs ${target} MANUALLY_ADDED_DEPENDENCIES)
      if(needs)
        add_dependencies(${program} ${needs})
      endif()
    endif()
  endforeach()
endfunction()
