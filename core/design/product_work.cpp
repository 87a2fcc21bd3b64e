/*
 * Builds the product working list from the loaded database rows, moving each row's limits and
 * coefficient groups into scale-kind order, and puts the "None" row at index 0. ResetProductWork
 * gives the defaults of an empty record.
 */
#include "core/design/product_work.h"

#include "core/design/product_database.h"

#include <algorithm>

std::vector<ProductWork> ProductWorkList(1);
int16_t ProductWorkCount = 0;

void ResetProductWork(ProductWork& r) {
    r = ProductWork{};
    r.Name = "   ";
    r.SpecSheetURL = " ";
    r.SpareText = " ";
    r.SpecSheetName = " ";
    r.ActiveFraction = 1.0;
    r.SpecificGravity = 1.155;
    r.SpareFlag = true;
}

void BuildProductWorkList() {
    // Products always holds element 0; never take more rows than it has or slots allow.
    int count = std::clamp<int>(ProductCount, 0, MaxProducts);
    // For example, ProductCount 25 with 26 rows gives 20, and ProductCount 10 with 5 rows gives 4.
    // An empty Products gives -1 here, which the next line raises to 0.
    count = std::min<int>(count, static_cast<int>(Products.size()) - 1);
    count = std::max(count, 0);
    ProductWorkCount = static_cast<int16_t>(count);
    // Every row starts as a fresh record, so any field the loop does not copy keeps its default.
    ProductWorkList.assign(count + 1, ProductWork{});

    for (int i = 1; i <= count; ++i) {
        const ProductInfo& p = Products[i];
        ProductWork& w = ProductWorkList[i];
        w.ActiveFraction = 1.0;
        w.SpareFlag = true;
        w.SpareInt1 = 1;
        w.Name = p.ChemName;
        w.SpecSheetURL = p.SpecSheetURL;
        w.SpecSheetName = p.SpecSheetName;
        w.SpecificGravity = p.SpecificGravity;
        w.MinimumDose = p.MinimumDose;
        w.MaximumDose = p.MaximumDose;
        // The database's column order (LSI, CaSO4, BaSO4, ...) is rearranged into the kind order
        // of Max.
        w.Max = {p.MaxBaSO4, p.MaxCaSO4, p.MaxSiO2, p.MaxCaF2, p.MaxSrSO4,
                 p.MaxLSI,   p.MaxSDSI,  p.MaxFe,   p.MaxCaPO4};
        w.Coef = {p.CBa, p.CS, p.CSi, p.CF, p.CSr, p.CL, p.CSDSI, p.CFe, p.CP};
    }

    ProductWork& none = ProductWorkList[0];
    none.Name = "None";
    none.SpareInt0 = 0;
    none.Max.fill(1.0);
}
