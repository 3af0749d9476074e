# Shared settings for every Vantrel target: warnings, precompiled headers, test entries.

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
  if(VANTREL_UNITY_BUILD)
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

# vantrel_precompiled_headers(<name> LIBS ... HEADERS ...)
# An object library that only makes a precompiled header, for targets to share with
# REUSE_FROM: built once instead of once per target. GCC takes a precompiled header only under
# the flags it was made with, so every user of it must link at least LIBS and nothing that
# changes a macro the headers look at.
function(vantrel_precompiled_headers name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(anchor "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${anchor}" CONTENT "// Gives the precompiled header a target to be built for.\n")
  add_library(${name} OBJECT "${anchor}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  vantrel_target_defaults(${name})
endfunction()

vantrel_precompiled_headers(vantrel_library_pch
  LIBS Qt6::Core
  HEADERS <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
          <QtCore/QMap> <QtCore/QVariant> <QtCore/QObject> <QtCore/QPointer> <QtCore/QTimer>
          <QtCore/QUrl> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
          <functional> <memory>)

# vantrel_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per src/ folder; its folder is the include root of its headers
# so that users include "AnsiCodec.h", "app/ErrorLog.h" and so on from src/.
function(vantrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_precompile_headers(${name} REUSE_FROM vantrel_library_pch)
  vantrel_target_defaults(${name})
endfunction()

# Generous on purpose: a whole executable runs in one go, on a machine that may be busy.
set(VANTREL_TEST_TIMEOUT 900 CACHE STRING "Seconds one test executable may run")

# vantrel_add_test_support(<name> SOURCES ... LIBS ...)
# The shared test helpers. They bring the test precompiled header, which adds the widgets,
# Qt's test library and GoogleTest to the libraries' one, and the libraries every test needs.
function(vantrel_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(test_libs Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest GTest::gmock)
  vantrel_precompiled_headers(vantrel_test_pch
    LIBS ${test_libs}
    HEADERS <gtest/gtest.h> <gmock/gmock.h> <QtTest/QTest> <QtTest/QSignalSpy>
            <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
            <QtCore/QMap> <QtCore/QVariant> <QtCore/QObject> <QtCore/QPointer> <QtCore/QTimer>
            <QtCore/QUrl> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
            <QtWidgets/QApplication> <QtWidgets/QWidget> <QtGui/QAction> <QtWidgets/QMenu>
            <QtWidgets/QToolBar> <QtWidgets/QMainWindow> <QtWidgets/QDialog> <QtWidgets/QMessageBox>
            <QtWidgets/QComboBox> <QtWidgets/QLineEdit> <functional> <memory>)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} ${test_libs})
  target_precompile_headers(${name} REUSE_FROM vantrel_test_pch)
  vantrel_target_defaults(${name})
endfunction()

# vantrel_add_test(<name> [WEB_ENGINE] SOURCES ... LIBS ...)
# One GoogleTest executable per tests/ folder and one ctest entry for it: its cases share one
# process, so each fixture starts from the state the program has after its start-up
# (tests/support/AppFixture) and gets its own temporary HOME. WEB_ENGINE marks an executable
# that starts the web engine (or the program, which does): those take turns, as two engines at
# once on a busy machine only make both slow. Run one case with
#   ctest -R <name>   or   build/tests/.../<name> --gtest_filter='Suite.Case'
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "WEB_ENGINE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantrel_testsupport)
  target_precompile_headers(${name} REUSE_FROM vantrel_test_pch)
  vantrel_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${VANTREL_TEST_TIMEOUT})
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
