#pragma once
// The product working list: one record per database product plus row 0 "None", with the
// limits and coefficient groups in scale-kind order. Project files store these records.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Number of limits and coefficient groups, in scale-kind order: 0 BaSO4, 1 CaSO4, 2 SiO2,
// 3 CaF2, 4 SrSO4, 5 LSI, 6 SDSI, 7 Fe, 8 CaPO4.
constexpr int ProductLimitCount = 9;

struct ProductWork {
    int16_t SpareInt0 = 0;
    std::string Name;
    std::string SpecSheetURL;
    std::string SpareText;
    double ActiveFraction = 0;
    std::string SpecSheetName;
    std::array<double, ProductLimitCount> Max{}; // limits by scale kind
    double SpecificGravity = 0;
    double MaximumDose = 0; // mg/L
    double MinimumDose = 0; // mg/L
    int16_t SpareInt1 = 0;
    bool SpareFlag = false;
    // Coef[kind][c]. In files the kind index runs fastest: (k, c) is the (k + 9c)-th value.
    std::array<std::array<double, 5>, ProductLimitCount> Coef{};
    std::array<double, 5> SpareValues1{};
    std::array<int16_t, 5> SpareInts{};
    std::array<double, 5> SpareValues2{};
    std::array<double, 5> SpareValues3{};
};

extern std::vector<ProductWork> ProductWorkList; // 0..ProductWorkCount
extern int16_t ProductWorkCount;

// Builds ProductWorkList from Products (at most MaxProducts of them).
void BuildProductWorkList();
void ResetProductWork(ProductWork& record);
