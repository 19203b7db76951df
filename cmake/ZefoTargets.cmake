# Helpers shared by the folders of the tree.
#
# Every folder under src/ is one static library made of the sources it holds;
# every folder under tests/ is one GoogleTest executable made of its *_test.cpp.

set(CMAKE_AUTOMOC ON)

add_library(zefo_warnings INTERFACE)
target_compile_options(zefo_warnings INTERFACE -Wall -Wextra -Wpedantic)

# Most of a build's time went to parsing and compiling the same Qt, standard
# and GoogleTest headers once per source. The headers of each kind (Core,
# Widgets, TestCore, TestWidgets in cmake/precompiled/) are compiled once for
# the whole build, by a small target of their own whose flags every target of
# that kind shares, and each target compiles its sources in batches of
# ZEFO_UNITY_BATCH_SIZE.
set(ZEFO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one unit (1: each on its own)")
set(zefo_precompiled_dir ${CMAKE_CURRENT_LIST_DIR}/precompiled)

# The target that compiles the headers of <kind> once. A precompiled header
# is used only where it was made with the same code model and the same
# predefined macros, so the tests' is made by an executable (position
# independent executables) and each links what its users link.
function(zefo_precompiled_headers kind)
    set(maker zefo_precompiled_${kind})
    if(TARGET ${maker})
        return()
    endif()
    if(kind MATCHES "^Test")
        add_executable(${maker} EXCLUDE_FROM_ALL ${zefo_precompiled_dir}/MakerMain.cpp)
        target_link_libraries(${maker} PRIVATE GTest::gtest)
    else()
        add_library(${maker} STATIC EXCLUDE_FROM_ALL ${zefo_precompiled_dir}/Maker.cpp)
    endif()
    if(kind MATCHES "Widgets$")
        target_link_libraries(${maker} PRIVATE Qt6::Widgets)
    else()
        target_link_libraries(${maker} PRIVATE Qt6::Core)
    endif()
    target_link_libraries(${maker} PRIVATE zefo_warnings)
    target_precompile_headers(${maker} PRIVATE ${zefo_precompiled_dir}/${kind}.h)
    set_target_properties(${maker} PROPERTIES AUTOMOC OFF)
endfunction()

# zefo_compile_quickly(<target> <kind>): the target takes the precompiled
# headers of <kind> and is built in unity batches.
function(zefo_compile_quickly target kind)
    zefo_precompiled_headers(${kind})
    target_precompile_headers(${target} REUSE_FROM zefo_precompiled_${kind})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    if(ZEFO_UNITY_BATCH_SIZE GREATER 1)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEFO_UNITY_BATCH_SIZE})
        # GCC takes a class in an unnamed namespace of an included source (a
        # test's fixture, say) for one that may be defined twice; in a batch
        # every source is included, and the warning says nothing.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

function(zefo_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zefo_warnings)
    if("Qt6::Widgets" IN_LIST ARG_DEPS)
        zefo_compile_quickly(${name} Widgets)
    else()
        zefo_compile_quickly(${name} Core)
    endif()
endfunction()

find_package(GTest QUIET)

# The tests that paint or measure text, listed in tests/fonts/text-tests.txt,
# as one GoogleTest filter.
set(zefo_text_tests_file ${PROJECT_SOURCE_DIR}/tests/fonts/text-tests.txt)
file(STRINGS ${zefo_text_tests_file} zefo_text_tests REGEX "^[^#]")
list(JOIN zefo_text_tests ":" ZEFO_TEXT_TESTS_FILTER)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zefo_text_tests_file})

# zefo_test_main(<target> <kind> <simulators>): <target> links the shared
# main of the test executables, compiled for the widget tests (kind gui: a
# QApplication) and for the others (kind core: a QCoreApplication), each also
# in a form for the tests that drive the simulators: there a report the test
# left untaken fails it.
function(zefo_test_main target kind simulators)
    set(main zefo_test_main_${kind})
    if(simulators)
        set(main ${main}_sim)
    endif()
    target_link_libraries(${target} PRIVATE ${main})
    if(TARGET ${main})
        return()
    endif()
    add_library(${main} STATIC ${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp)
    set_target_properties(${main} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${main} PRIVATE GTest::gtest zefo_warnings)
    if(kind STREQUAL "gui")
        target_compile_definitions(${main} PRIVATE ZEFO_TEST_GUI)
        target_link_libraries(${main} PRIVATE Qt6::Widgets)
    else()
        target_link_libraries(${main} PRIVATE Qt6::Core)
    endif()
    if(simulators)
        target_compile_definitions(${main} PRIVATE ZEFO_TEST_SIMULATORS)
        target_link_libraries(${main} PRIVATE zefo_sim)
    endif()
endfunction()

# zefo_test_folder(name [GUI] DEPS ...): GUI tests get a QApplication.
function(zefo_test_folder name)
    cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    # The helpers every folder's tests share, such as the input events.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Core GTest::gtest GTest::gmock zefo_warnings)
    set(simulators OFF)
    if("zefo_sim" IN_LIST ARG_DEPS OR "zefo_whole_program" IN_LIST ARG_DEPS)
        set(simulators ON)
        set_property(GLOBAL APPEND PROPERTY ZEFO_SIMULATOR_TEST_EXECUTABLES ${name})
    endif()
    if(ARG_GUI)
        zefo_test_main(${name} gui ${simulators})
        # Qt's test library delivers the input events through the window.
        target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
        zefo_compile_quickly(${name} TestWidgets)
    else()
        zefo_test_main(${name} core ${simulators})
        zefo_compile_quickly(${name} TestCore)
    endif()
    target_compile_definitions(${name} PRIVATE ZEFO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    include(GoogleTest)
    if(NOT ARG_GUI)
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
                       TIMEOUT 120)
        return()
    endif()
    # The widget tests that paint or measure text carry the label "fonts":
    # ctest -L fonts runs them alone, as .ci/run does with other fonts.
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${ZEFO_TEXT_TESTS_FILTER}"
        PROPERTIES LABELS fonts
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
                   TIMEOUT 120)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "-${ZEFO_TEXT_TESTS_FILTER}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
                   TIMEOUT 120)
endfunction()
