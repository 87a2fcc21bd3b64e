#pragma once
// The treatment-chemical table; the row index is also the acid choice and the treatment code.
#include <array>
#include <cstdint>
#include <string>

struct ChemicalInfo {
    std::string Name = std::string(40, ' '); // 40 characters
    std::string Formula = std::string(8, ' '); // 8 characters
    double MolWeight = 0;
    double Strength = 0;
    double SpecificGravity = 0;
};

extern std::array<ChemicalInfo, 7> Chemicals;
extern double DefaultResidualHardness; // mg/l as CaCO3

void InitChemicals();
double GetChemicalMW(int16_t idx);
std::string GetChemicalName(int16_t idx);
