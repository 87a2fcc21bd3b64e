# Script mode: writes the first settings file with the database password encoded as the
# program decodes it: character i of n is stored with its code raised by n + i.
#   cmake -DINI=<file> -DKEY=<password> -P write_ini.cmake
string(LENGTH "${KEY}" n)
if(n EQUAL 0)
    message(FATAL_ERROR "The database password is empty")
endif()
set(encoded "")
math(EXPR last "${n} - 1")
foreach(index RANGE 0 ${last})
    string(SUBSTRING "${KEY}" ${index} 1 character)
    string(HEX "${character}" hex)
    math(EXPR code "0x${hex} + ${n} + ${index} + 1")
    if(code GREATER 255)
        message(FATAL_ERROR "The database password is too long to encode")
    endif()
    string(ASCII ${code} encoded_character)
    string(APPEND encoded "${encoded_character}")
endforeach()
# Windows-1252 bytes, CRLF line ends, as the profile routines expect.
file(WRITE "${INI}" "[MAIN]\r\nPassword=${encoded}\r\n")
