# hyx_encode_password(<out> <password>): the settings file's form of the database password as
# a list of character codes, the form DecodeIniPassword reads: character i of n (from 1) is
# stored with its code raised by n + i. Refuses what the program could not read back: an
# empty password, one that is not letters and digits, or one longer than the settings reader
# keeps (read from the program's own constant, so the two limits cannot drift apart).
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../platform/core/number_text.h" _hyx_limit_line
     REGEX "IniStringMaxChars = [0-9]+")
if(NOT _hyx_limit_line MATCHES "IniStringMaxChars = ([0-9]+)")
    message(FATAL_ERROR "The settings reader's text limit was not found")
endif()
set(HYX_PASSWORD_MAX_CHARS ${CMAKE_MATCH_1})

function(hyx_encode_password out key)
    string(LENGTH "${key}" n)
    if(n EQUAL 0)
        message(FATAL_ERROR "The database password is empty")
    endif()
    if(NOT key MATCHES "^[A-Za-z0-9]+$")
        message(FATAL_ERROR "The database password must be letters and digits only")
    endif()
    if(n GREATER HYX_PASSWORD_MAX_CHARS)
        message(FATAL_ERROR "The database password must be at most ${HYX_PASSWORD_MAX_CHARS} "
                            "characters: the settings file keeps no more")
    endif()
    set(codes "")
    math(EXPR last "${n} - 1")
    foreach(index RANGE 0 ${last})
        string(SUBSTRING "${key}" ${index} 1 character)
        string(HEX "${character}" hex)
        math(EXPR code "0x${hex} + ${n} + ${index} + 1")
        list(APPEND codes ${code})
    endforeach()
    set(${out} ${codes} PARENT_SCOPE)
endfunction()
