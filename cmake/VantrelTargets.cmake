# Shared settings for every Vantrel target: warnings, unity batches, test entries.
#
# No precompiled headers: measured on a cold two-core build, loading them (137 and 235 MB) in
# every translation unit cost more processor time than the headers they save, doubled the
# system time (memory touched for the first time is slow on our machines) and kept ccache from
# answering across clones.

# Unity builds: a target's .cpp files are compiled in batches, one compiler run reading the
# headers once for the whole batch. A batch is one translation unit, so the file-local names
# (anonymous namespaces, statics, file-scope using-directives, macros) of its files meet: name
# them after what they serve rather than "Row" or "kTitle". A file that cannot share its batch
# opts out in its folder's CMakeLists.txt:
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
option(VANTREL_UNITY_BUILD "Compile each target's files in batches" ON)
set(VANTREL_UNITY_BATCH_SIZE 8 CACHE STRING "How many .cpp files one unity batch holds")

function(vantrel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VANTREL_UNITY_BUILD}
                                             UNITY_BUILD_BATCH_SIZE ${VANTREL_UNITY_BATCH_SIZE})
  if(VANTREL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes a .cpp file included into a batch for a header, and warns when a class of it
    # derives from a class of its anonymous namespace (every TEST_F of a file-local fixture);
    # the file is still compiled once, so no definition can differ between translation units.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Qt's test library defines the test's source and build folders as absolute paths on every
# target that links it. Nothing here uses them (they serve QFINDTESTDATA), and a path in the
# command line differs in every clone, so no test compilation would ever hit the cache.
if(TARGET Qt6::Test)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()

# vantrel_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of a src/ folder (platform/web has two); src/ is the include root of its headers
# so that users include "AnsiCodec.h", "app/ErrorLog.h" and so on from src/.
function(vantrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  vantrel_target_defaults(${name})
endfunction()

# vantrel_add_module(<name> SOURCES ... LIBS ...)
# A module of the program: a shared library in its library folder (VANTREL_LIB_DIR, "lib" beside
# the program file) that AppInit::ProgramModules loads at its first use. It links only the
# libraries given, never the program's own static libraries, and exports only what is marked
# Q_DECL_EXPORT.
function(vantrel_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${VANTREL_LIB_DIR}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  vantrel_target_defaults(${name})
endfunction()

# Generous on purpose: a whole executable runs in one go, on a machine that may be busy.
set(VANTREL_TEST_TIMEOUT 900 CACHE STRING "Seconds one test executable may run")

# The limit ctest gives an executable grows with the factor that stretches the tests' waits
# (VANTREL_TEST_WAIT_FACTOR, tests/support/WaitFor.h), read from the environment when the build
# is configured: scripts/test configures before it runs ctest, so the factor it is given counts
# for both. A factor below 1 keeps the limit; a fraction counts as the next whole number.
set(vantrel_test_timeout_factor 1)
if("$ENV{VANTREL_TEST_WAIT_FACTOR}" MATCHES "^([0-9]+)(\\.([0-9]*))?$")
  set(vantrel_test_timeout_factor "${CMAKE_MATCH_1}")
  if("${CMAKE_MATCH_3}" MATCHES "[1-9]")
    math(EXPR vantrel_test_timeout_factor "${vantrel_test_timeout_factor} + 1")
  endif()
  if(vantrel_test_timeout_factor LESS 1)
    set(vantrel_test_timeout_factor 1)
  endif()
endif()
math(EXPR VANTREL_TEST_TIMEOUT_STRETCHED "${VANTREL_TEST_TIMEOUT} * ${vantrel_test_timeout_factor}")

# vantrel_add_test_support(<name> SOURCES ... LIBS ...)
# The shared test helpers, and the libraries every test needs (the widgets, Qt's test library
# and GoogleTest).
function(vantrel_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(test_libs Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest GTest::gmock)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} ${test_libs})
  vantrel_target_defaults(${name})
endfunction()

# vantrel_add_test(<name> [WEB_ENGINE] SOURCES ... LIBS ... [RUNNER command...])
# One GoogleTest executable per tests/ folder and one ctest entry for it: its cases share one
# process, so each fixture starts from the state the program has after its start-up
# (tests/support/AppFixture) and gets its own temporary HOME. WEB_ENGINE marks an executable
# that starts the web engine (or the program, which does): those take turns, as two engines at
# once on a busy machine only make both slow. Run one case with
#   ctest -R <name>   or   build/tests/.../<name> --gtest_filter='Suite.Case'
# RUNNER is a command ctest starts the executable with (its path as the last argument), such as
# a private X server with a window manager.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "WEB_ENGINE" "" "SOURCES;LIBS;RUNNER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantrel_testsupport)
  vantrel_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${ARG_RUNNER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${VANTREL_TEST_TIMEOUT_STRETCHED})
  if(ARG_WEB_ENGINE)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK web_engine LABELS web_engine)
  else()
    set_property(GLOBAL APPEND PROPERTY VANTREL_TESTS_WITHOUT_WEB_ENGINE ${name})
  endif()
endfunction()

# vantrel_add_tests_without_web_engine_target()
# Called once after every test: the target "tests_without_web_engine" builds the executables
# ctest runs with --label-exclude web_engine and what they link, nothing else (the sanitizer lane
# builds only what it runs).
function(vantrel_add_tests_without_web_engine_target)
  get_property(tests GLOBAL PROPERTY VANTREL_TESTS_WITHOUT_WEB_ENGINE)
  add_custom_target(tests_without_web_engine)
  add_dependencies(tests_without_web_engine ${tests})
endfunction()

# vantrel_write_named_libraries(<file>)
# Called once after every target: writes, for scripts/check-layers --build, one line a target of
# the project ("target", its name, the folder of its CMakeLists.txt, and what it hands the linker
# itself: the libraries it names, PUBLIC, PRIVATE or INTERFACE, and its link options, each
# evaluated for the target as CMake evaluates them, generator expressions and all), and one line
# an alias named anywhere among them ("alias", the alias, its target); tab between the fields.
# The file API lists only a static library's build order, which CMake rearranges wherever
# libraries name one another in a circle.
function(vantrel_write_named_libraries file)
  vantrel_targets_below("${PROJECT_SOURCE_DIR}" targets)
  set(lines)
  set(aliases)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    set(properties INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties LINK_LIBRARIES LINK_OPTIONS)
    endif()
    set(items)
    foreach(property IN LISTS properties)
      list(APPEND items "$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},${property}>>")
      # An alias may stand anywhere in what is written, inside a generator expression too: every
      # word between the expressions' signs ("$<BOOL:1>:" is none; "::" stays in a name) is tried.
      get_target_property(written ${target} ${property})
      string(REPLACE "::" "@@" written "${written}")
      string(REGEX MATCHALL "[A-Za-z0-9_.+@-]+" words "${written}")
      foreach(word IN LISTS words)
        string(REPLACE "@@" "::" word "${word}")
        if(TARGET "${word}")
          get_target_property(aliased "${word}" ALIASED_TARGET)
          if(aliased)
            list(APPEND aliases "alias\t${word}\t${aliased}")
          endif()
        endif()
      endforeach()
    endforeach()
    string(JOIN "$<SEMICOLON>" items ${items})
    list(APPEND lines "target\t${target}\t${folder}\t${items}")
  endforeach()
  list(REMOVE_DUPLICATES aliases)
  string(JOIN "\n" content ${lines} ${aliases})
  file(GENERATE OUTPUT "${file}" CONTENT "${content}\n")
endfunction()

# vantrel_targets_below(<folder> <variable>): the targets made in the folder and its subfolders.
function(vantrel_targets_below folder variable)
  get_property(found DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vantrel_targets_below("${subfolder}" below)
    list(APPEND found ${below})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()
