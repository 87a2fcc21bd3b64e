# The product-database fixtures: each name with the SQL files, of this folder, laid on the
# program's schema in that order. The includer defines hyx_product_fixture(name sql...) to
# build them: encrypted for the loader tests, plain as fuzz seeds.
hyx_product_fixture(current four_products.sql contact_3jun2003.sql)
hyx_product_fixture(old four_products.sql contact_2jun2003.sql)
hyx_product_fixture(null_limit four_products.sql contact_3jun2003.sql null_limit.sql)
hyx_product_fixture(bare_contact four_products.sql bare_contact.sql)
hyx_product_fixture(no_contact_row four_products.sql)
hyx_product_fixture(no_products contact_3jun2003.sql)
hyx_product_fixture(many_products many_products.sql contact_3jun2003.sql)
hyx_product_fixture(old_no_ratio four_products.sql contact_2jun2003.sql no_ratio_column.sql)
hyx_product_fixture(current_no_ratio four_products.sql contact_3jun2003.sql no_ratio_column.sql)
hyx_product_fixture(base_text_value four_products.sql contact_3jun2003.sql base_text_value.sql)
hyx_product_fixture(base_text_increment four_products.sql contact_3jun2003.sql
    base_text_increment.sql)
hyx_product_fixture(nonfinite_text four_products.sql contact_3jun2003.sql nonfinite_text.sql)
hyx_product_fixture(nonfinite_real four_products.sql contact_3jun2003.sql nonfinite_real.sql)
hyx_product_fixture(many_specs four_products.sql contact_3jun2003.sql many_specs.sql)
hyx_product_fixture(extreme_products four_products.sql contact_3jun2003.sql extreme_products.sql)
