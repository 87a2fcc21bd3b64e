# Script mode: builds one database with the sqlcipher tool, encrypted with KEY, or a plain
# SQLite file when KEY is empty.
#   cmake -DSQLCIPHER=<tool> -DDB=<output file> -DKEY=<password> -DSQL=<file|file|...> -P build_db.cmake
# The tool appends to an existing file, so the old one goes first.
file(REMOVE "${DB}")
set(script "")
if(NOT KEY STREQUAL "")
    string(REPLACE "'" "''" quoted_key "${KEY}")
    set(script "PRAGMA key = '${quoted_key}';\n")
endif()
string(REPLACE "|" ";" sql_files "${SQL}")
foreach(sql_file IN LISTS sql_files)
    file(READ "${sql_file}" text)
    string(APPEND script "${text}\n")
endforeach()
# The script holds the key: keep it only while the tool runs.
set(script_file "${DB}.build.sql")
file(WRITE "${script_file}" "${script}")
execute_process(COMMAND "${SQLCIPHER}" -bail "${DB}"
    INPUT_FILE "${script_file}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
file(REMOVE "${script_file}")
if(NOT result EQUAL 0 OR errors)
    file(REMOVE "${DB}")
    message(FATAL_ERROR "Building ${DB} failed (${result}): ${errors}")
endif()
