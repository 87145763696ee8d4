# deroziri_tests(<name> LIBS <libs...> [QT] [RUN_IN <command...>] TESTS <tests...>)
# Each listed test, <test>.cpp beside the calling CMakeLists.txt, becomes the
# program <name>_<test> that links LIBS; gtest_discover_tests registers its
# cases. QT: the program runs a QApplication on the offscreen platform
# (widget tests). RUN_IN: each test program runs as the last argument of
# that command (a private session bus: dbus-run-session --).
# A test reaches the headers of the libraries it links (a room's private
# ones through <room>_private) and tests/ for its support; the source root
# is not on its include path either.
find_package(GTest REQUIRED)
include(GoogleTest)

function(deroziri_tests name)
  cmake_parse_arguments(ARG "QT" "" "LIBS;TESTS;RUN_IN" ${ARGN})
  foreach(test ${ARG_TESTS})
    set(target ${name}_${test})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${test}.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_QT)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support_qt GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support GTest::gmock)
    endif()
    if(ARG_RUN_IN)
      # What gtest_discover_tests runs the program in, for its discovery too.
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_IN}")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
