# Helpers shared by the folders of the tree.
#
# Every folder under src/ is one static library made of the sources it holds;
# every folder under tests/ is one GoogleTest executable made of its *_test.cpp.

set(CMAKE_AUTOMOC ON)

add_library(zefo_warnings INTERFACE)
target_compile_options(zefo_warnings INTERFACE -Wall -Wextra -Wpedantic)

function(zefo_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zefo_warnings)
endfunction()

find_package(GTest QUIET)

# zefo_test_folder(name [GUI] DEPS ...): GUI tests get a QApplication.
function(zefo_test_folder name)
    cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Core GTest::gtest GTest::gmock zefo_warnings)
    if(ARG_GUI)
        target_compile_definitions(${name} PRIVATE ZEFO_TEST_GUI)
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
    endif()
    target_compile_definitions(${name} PRIVATE ZEFO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    include(GoogleTest)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
                   TIMEOUT 120)
endfunction()
