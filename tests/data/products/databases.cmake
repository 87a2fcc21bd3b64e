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
function(hyx_test_database name)
    list(TRANSFORM ARGN PREPEND ${fixtures}/)
    hyx_add_database(${test_db_dir}/${name}.db ${HYX_TEST_DB_KEY} SQL ${schema} ${ARGN})
    set(test_databases ${test_databases} ${test_db_dir}/${name}.db PARENT_SCOPE)
endfunction()

hyx_test_database(current four_products.sql contact_3jun2003.sql)
hyx_test_database(old four_products.sql contact_2jun2003.sql)
hyx_test_database(null_limit four_products.sql contact_3jun2003.sql null_limit.sql)
hyx_test_database(bare_contact four_products.sql bare_contact.sql)
hyx_test_database(no_contact_row four_products.sql)
hyx_test_database(no_products contact_3jun2003.sql)
hyx_test_database(many_products many_products.sql contact_3jun2003.sql)
hyx_test_database(old_no_ratio four_products.sql contact_2jun2003.sql no_ratio_column.sql)
hyx_test_database(current_no_ratio four_products.sql contact_3jun2003.sql no_ratio_column.sql)
hyx_test_database(base_text_value four_products.sql contact_3jun2003.sql base_text_value.sql)
hyx_test_database(base_text_increment four_products.sql contact_3jun2003.sql
    base_text_increment.sql)
hyx_test_database(nonfinite_text four_products.sql contact_3jun2003.sql nonfinite_text.sql)
hyx_test_database(nonfinite_real four_products.sql contact_3jun2003.sql nonfinite_real.sql)
hyx_test_database(many_specs four_products.sql contact_3jun2003.sql many_specs.sql)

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
