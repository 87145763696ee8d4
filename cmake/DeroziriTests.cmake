# deroziri_tests(<folder> LIBS <libs...> [QT])
# Every tests/<folder>/*_test.cpp becomes one test program that links LIBS.
# QT: the program runs a QApplication on the offscreen platform (widget tests).
find_package(GTest)
include(GoogleTest)

function(deroziri_tests folder)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${source})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_QT)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support_qt GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support GTest::gmock)
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
