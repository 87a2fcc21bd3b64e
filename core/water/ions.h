#pragma once
// The ion table that every concentration array is indexed by, and the membrane table.
#include <array>
#include <cstdint>
#include <string>

constexpr int IonCount = 18;
using IonArray = std::array<double, IonCount>;
// A litre of water weighs a million mg: no ion or total of a water comes above this (mg/l).
constexpr double MaxIonConcentration = 1e6;

// Ion indices; the order binds every concentration array and the water-analysis files.
enum IonIndex : int16_t {
    IonCa = 0, IonMg, IonNa, IonK, IonNH4, IonBa, IonSr, IonFe, IonAl,
    IonHCO3, IonCl, IonSO4, IonF, IonNO3, IonPO4, IonSiO2, IonCO3, IonCO2
};

struct IonInfo {
    std::string Symbol; // 8 characters, blank padded
    std::string Name;   // 20 characters, blank padded
    double Charge = 0;
    double MolWeight = 0;
    double Rejection = 0;
};

extern std::array<IonInfo, IonCount> Ions;

struct MembraneInfo {
    int16_t Type = 0;
    std::string Name = std::string(40, ' '); // 40 characters
    double NaClRejection = 0;
    std::array<double, 4> Reserved1{};
    double DesignFlux = 0;
    std::array<double, 2> Reserved2{};
};

extern std::array<MembraneInfo, 7> Membranes;
extern std::array<std::string, 7> MembraneNames;

double GetIonCharge(int ion);
double GetIonMolWeight(int ion);
double GetIonEquivWeight(int ion);
std::string GetIonName(int ion);

void InitIons();
void InitMembrane();
void SetDefaultRejections(int16_t membraneType);
