# Libraries the program opens when a feature first needs them (SharedLibrary
# in src/platform) instead of linking them: each one linked costs its
# loading and relocation at every start.
#
# zefo_library_on_first_use(<target> <prefix> <library>): after
# pkg_check_modules(<prefix> ...), makes the interface target <target> that
# gives the module's headers and links nothing of it. Its property
# ZEFO_SONAME_DEFINITION holds ZEFO_SONAME_<LIBRARY>="<soname>", the soname of
# the library built against, for the one library that opens it:
# zefo_opens_library(<consumer> <target>).
function(zefo_library_on_first_use target prefix library)
    set(file "")
    foreach(candidate IN LISTS ${prefix}_LINK_LIBRARIES)
        get_filename_component(candidate_name ${candidate} NAME)
        if(candidate_name MATCHES "^lib${library}\\.so")
            set(file ${candidate})
            break()
        endif()
    endforeach()
    if(NOT file)
        message(FATAL_ERROR "lib${library}.so is not among ${prefix}_LINK_LIBRARIES: ${${prefix}_LINK_LIBRARIES}")
    endif()
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dynamic_section RESULT_VARIABLE failed)
    if(failed OR NOT dynamic_section MATCHES "SONAME +([^ \n]+)")
        message(FATAL_ERROR "No soname found in ${file}")
    endif()
    set(soname ${CMAKE_MATCH_1})
    string(TOUPPER ${library} upper)
    string(MAKE_C_IDENTIFIER ${upper} upper)
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${${prefix}_INCLUDE_DIRS})
    # _REENTRANT means nothing to glibc any more, and a macro that some
    # targets define and others not keeps them from sharing precompiled headers.
    set(flags ${${prefix}_CFLAGS_OTHER})
    list(FILTER flags EXCLUDE REGEX "^-D_REENTRANT$")
    target_compile_options(${target} INTERFACE ${flags})
    target_link_libraries(${target} INTERFACE ${CMAKE_DL_LIBS})
    set_target_properties(${target} PROPERTIES ZEFO_SONAME_DEFINITION "ZEFO_SONAME_${upper}=\"${soname}\"")
endfunction()

# Only the consumer's own sources see the soname, so that a change of it does
# not rebuild everything above.
function(zefo_opens_library consumer target)
    target_compile_definitions(${consumer} PRIVATE $<TARGET_PROPERTY:${target},ZEFO_SONAME_DEFINITION>)
endfunction()
