# Script mode: writes the first settings file with the database password encoded as the
# program decodes it.
#   cmake -DINI=<file> -DKEY=<password> -P write_ini.cmake
include(${CMAKE_CURRENT_LIST_DIR}/EncodePassword.cmake)
hyx_encode_password(codes "${KEY}")
set(encoded "")
foreach(code IN LISTS codes)
    string(ASCII ${code} encoded_character)
    string(APPEND encoded "${encoded_character}")
endforeach()
# Windows-1252 bytes, CRLF line ends, as the profile routines expect.
file(WRITE "${INI}" "[MAIN]\r\nPassword=${encoded}\r\n")
