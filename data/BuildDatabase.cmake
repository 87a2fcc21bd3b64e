# hyx_add_database(<output file> <password> SQL <file>... [DEPENDS <file>...]): a build step
# that turns the SQL files into a database encrypted with the password (a plain SQLite file
# for an empty one), rebuilt when any input changes.
find_program(SQLCIPHER_TOOL sqlcipher REQUIRED)
set(HYX_BUILD_DB_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_db.cmake)

function(hyx_add_database output key)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "SQL;DEPENDS")
    string(JOIN "|" sql ${ARG_SQL})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DSQLCIPHER=${SQLCIPHER_TOOL} -DDB=${output} -DKEY=${key}
                "-DSQL=${sql}" -P ${HYX_BUILD_DB_SCRIPT}
        DEPENDS ${ARG_SQL} ${ARG_DEPENDS} ${HYX_BUILD_DB_SCRIPT}
        COMMENT "Building database ${output}"
        VERBATIM)
endfunction()
