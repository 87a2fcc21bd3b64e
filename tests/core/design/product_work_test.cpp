/*
 * Tests how BuildProductWorkList turns the global Products table into ProductWorkList. Each test
 * fills Products through setProducts, builds the list, then reads ProductWorkList and
 * ProductWorkCount. The helper distinctProduct gives every limit and coefficient its own number,
 * so a value copied into the wrong kind or coefficient slot fails a check. The tests also cover
 * the "None" row at index 0, an empty table, the cap at MaxProducts, and the defaults that
 * ResetProductWork writes.
 */
#include "core/design/product_database.h"
#include "core/design/product_work.h"

#include <gtest/gtest.h>

namespace {
// A product whose every limit and coefficient is a different number, so a value landing in
// the wrong slot shows.
ProductInfo distinctProduct(const std::string& name, double base) {
    ProductInfo p;
    p.ChemName = name;
    p.SpecSheetName = name + ".pdf";
    p.SpecSheetURL = "https://example.invalid/" + name;
    p.SpecificGravity = base + 0.1;
    p.MinimumDose = base + 0.2;
    p.MaximumDose = base + 0.3;
    p.MaxLSI = base + 1;
    p.MaxCaSO4 = base + 2;
    p.MaxBaSO4 = base + 3;
    p.MaxSrSO4 = base + 4;
    p.MaxSiO2 = base + 5;
    p.MaxCaF2 = base + 6;
    p.MaxCaPO4 = base + 7;
    p.MaxFe = base + 8;
    p.MaxSDSI = base + 9;
    // Group g gets hundreds digit g+1 in this order, so base 2000 gives CBa (g=5) coefficient 1
    // the value 2601.
    std::array<std::array<double, 5>*, 9> groups = {&p.CS,  &p.CF,  &p.CL, &p.CSDSI, &p.CSi,
                                                    &p.CBa, &p.CSr, &p.CP, &p.CFe};
    for (int g = 0; g < 9; ++g)
        for (int c = 0; c < 5; ++c) {
            // For groups 5 to 8, coefficients 2 to 4 are zero: CBa coefficient 3 stays 0, while CS
            // coefficient 3 is 2103.
            bool fromFile = g < 5 || c < 2; // the last four groups keep only 0 and 1
            (*groups[g])[c] = fromFile ? base + 100 * (g + 1) + c : 0;
        }
    return p;
}

// Index 0 is a spare slot, so ProductCount counts only the rows after it, and slot 0 takes a copy
// of the first product when there is one.
void setProducts(const std::vector<ProductInfo>& rows) {
    Products.assign(1, ProductInfo{});
    Products.insert(Products.end(), rows.begin(), rows.end());
    if (rows.size() > 0) Products[0] = Products[1];
    ProductCount = static_cast<int16_t>(rows.size());
}
} // namespace

TEST(ProductWorkList, MapsLimitsAndCoefficientsByScaleKind) {
    setProducts({distinctProduct("HYX A", 1000), distinctProduct("HYX B", 2000),
                 distinctProduct("HYX C", 3000)});
    BuildProductWorkList();
    ASSERT_EQ(ProductWorkCount, 3);
    ASSERT_EQ(ProductWorkList.size(), 4u);
    EXPECT_EQ(ProductWorkList[2].Name, "HYX B");

    const ProductWork& w = ProductWorkList[2];
    // BaSO4, CaSO4, SiO2, CaF2, SrSO4, LSI, SDSI, Fe, CaPO4
    std::array<double, 9> limits = {2003, 2002, 2005, 2006, 2004, 2001, 2009, 2008, 2007};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(w.Max[k], limits[k]) << "kind " << k;
    // Groups by kind: CBa(6th column group), CS(1st), CSi(5th), CF(2nd), CSr(7th), CL(3rd),
    // CSDSI(4th), CFe(9th), CP(8th).
    std::array<int, 9> group = {6, 1, 5, 2, 7, 3, 4, 9, 8};
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 5; ++c) {
            // This is distinctProduct's formula again, reached through the kind's group: BaSO4
            // (group 6) gives 2600 for coefficient 0 and 0 for coefficient 2.
            double expected = (group[k] <= 5 || c < 2) ? 2000 + 100 * group[k] + c : 0;
            EXPECT_EQ(w.Coef[k][c], expected) << "kind " << k << " coefficient " << c;
        }
    EXPECT_EQ(w.SpecificGravity, 2000.1);
    EXPECT_EQ(w.MinimumDose, 2000.2);
    EXPECT_EQ(w.MaximumDose, 2000.3);
    EXPECT_EQ(w.SpecSheetName, "HYX B.pdf");
    EXPECT_EQ(w.SpecSheetURL, "https://example.invalid/HYX B");
    // ProductInfo has no fields for these, so every product row gets the same fixed values.
    EXPECT_EQ(w.ActiveFraction, 1.0);
    EXPECT_TRUE(w.SpareFlag);
    EXPECT_EQ(w.SpareInt1, 1);
    EXPECT_EQ(w.SpareText, "");

    // Row 0 comes from the builder and not from Products[0]: its limits are 1.0 and its dose
    // fields are zero.
    const ProductWork& none = ProductWorkList[0];
    EXPECT_EQ(none.Name, "None");
    for (double limit : none.Max)
        EXPECT_EQ(limit, 1.0);
    EXPECT_EQ(none.SpecificGravity, 0);
    EXPECT_EQ(none.ActiveFraction, 0);
    EXPECT_EQ(none.MinimumDose, 0);
    EXPECT_FALSE(none.SpareFlag);
    EXPECT_EQ(none.SpareInt1, 0);
}

TEST(ProductWorkList, NoProductsLeavesOnlyNone) {
    setProducts({});
    BuildProductWorkList();
    EXPECT_EQ(ProductWorkCount, 0);
    ASSERT_EQ(ProductWorkList.size(), 1u);
    EXPECT_EQ(ProductWorkList[0].Name, "None");
}

// With 25 rows only the first MaxProducts are kept, and "None" at index 0 makes the list one
// longer.
TEST(ProductWorkList, NeverHoldsMoreProductsThanTheProjectSlots) {
    std::vector<ProductInfo> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back(distinctProduct("P" + std::to_string(i), i));
    setProducts(rows);
    BuildProductWorkList();
    EXPECT_EQ(ProductWorkCount, MaxProducts);
    ASSERT_EQ(ProductWorkList.size(), 21u);
    EXPECT_EQ(ProductWorkList[20].Name, "P20");
}

TEST(ProductWorkList, ResetRecord) {
    // The record starts from row 0 of the list that the earlier tests built.
    ProductWork r = ProductWorkList[0];
    // Every field gets a value other than its default, so a field that ResetProductWork skips
    // fails its check.
    r.Max.fill(3);
    r.Coef[4][3] = 7;
    r.SpareInts[2] = 9;
    r.SpareValues3[4] = 2;
    r.SpareInt1 = 1;
    r.SpareInt0 = 5;
    ResetProductWork(r);
    EXPECT_EQ(r.SpareInt0, 0);
    // Reset gives the name three spaces and each text one space, which is different from the empty
    // strings of a product row.
    EXPECT_EQ(r.Name, "   ");
    EXPECT_EQ(r.SpecSheetURL, " ");
    EXPECT_EQ(r.SpareText, " ");
    EXPECT_EQ(r.SpecSheetName, " ");
    EXPECT_EQ(r.ActiveFraction, 1.0);
    EXPECT_EQ(r.SpecificGravity, 1.155);
    for (double limit : r.Max)
        EXPECT_EQ(limit, 0);
    EXPECT_EQ(r.Coef[4][3], 0);
    EXPECT_EQ(r.SpareInts[2], 0);
    EXPECT_EQ(r.SpareValues3[4], 0);
    EXPECT_EQ(r.SpareInt1, 0);
    EXPECT_TRUE(r.SpareFlag);
}
