# cmake -DSOURCE=... -DOUTPUT=... -DCODE_PAGE=... -DVERSION=... -DICONV=... -P EncodeLanguageFile.cmake
# A UTF-8 language file with LF line ends becomes one in CODE_PAGE with CR LF
# line ends; @LANGUAGE_FILE_VERSION@ becomes VERSION, the program's major.minor. A character the code page
# lacks fails the build.
file(READ "${SOURCE}" text)
string(REPLACE "@LANGUAGE_FILE_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${OUTPUT}.utf8" "${text}")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t "${CODE_PAGE}" "${OUTPUT}.utf8"
                OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE result ERROR_VARIABLE error)
file(REMOVE "${OUTPUT}.utf8")
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}.tmp")
    message(FATAL_ERROR "${SOURCE}: cannot encode in ${CODE_PAGE}: ${error}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
