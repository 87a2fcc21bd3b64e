# Small encrypted product databases for the loader tests, built from the SQL fixtures here on
# top of the program's schema. One key for all, random per build tree.
include(${CMAKE_SOURCE_DIR}/data/BuildDatabase.cmake)
if(NOT DEFINED CACHE{HYX_TEST_DB_KEY})
    string(RANDOM LENGTH 12 test_key)
    set(HYX_TEST_DB_KEY "${test_key}" CACHE INTERNAL "Key of the test databases")
endif()

set(fixtures ${CMAKE_CURRENT_LIST_DIR})
set(schema ${CMAKE_SOURCE_DIR}/data/schema.sql)
set(test_db_dir ${CMAKE_CURRENT_BINARY_DIR}/products)
file(MAKE_DIRECTORY ${test_db_dir})
set(test_databases)
function(hyx_product_fixture name)
    list(TRANSFORM ARGN PREPEND ${fixtures}/)
    hyx_add_database(${test_db_dir}/${name}.db ${HYX_TEST_DB_KEY} SQL ${schema} ${ARGN})
    set(test_databases ${test_databases} ${test_db_dir}/${name}.db PARENT_SCOPE)
endfunction()

include(${fixtures}/fixtures.cmake)

add_custom_target(test_databases DEPENDS ${test_databases})
add_dependencies(core_tests test_databases)
if(TARGET hyx_database)
    add_dependencies(core_tests hyx_database)
endif()
target_compile_definitions(core_tests PRIVATE
    HYX_TEST_DB_KEY="${HYX_TEST_DB_KEY}"
    HYX_PROGRAM_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    HYX_CMAKE_COMMAND="${CMAKE_COMMAND}"
    HYX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
