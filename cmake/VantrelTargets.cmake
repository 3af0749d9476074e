# Shared settings for every Vantrel target: warnings, precompiled Qt headers.

function(vantrel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()

# vantrel_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per src/ folder; its folder is the include root of its headers
# so that users include "AnsiCodec.h", "app/ErrorLog.h" and so on from src/.
function(vantrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray>
                                            <QtCore/QList> <QtCore/QDir> <QtCore/QFile>)
  vantrel_target_defaults(${name})
endfunction()

# vantrel_add_test(<name> SOURCES ... LIBS ... [TIMEOUT seconds])
# One GoogleTest executable per tests/ folder; each test case runs in its own process
# under ctest, with its own temporary HOME (tests/support/TestMain.cpp). TIMEOUT (default 120)
# bounds each test case; a folder whose cases wait longer than that gives its own.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantrel_testsupport Qt6::Test GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> <QtCore/QDir> <QtCore/QFile>)
  vantrel_target_defaults(${name})
  # The test main sets the display and web-engine environment itself. Listing the cases runs
  # the executable, which loads the web engine's libraries: slow while other tests keep the
  # machine busy.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
