/*
 * Holds the ion table, by which every concentration array is indexed, and the membrane table.
 * InitIons copies symbol, name, charge and weight from constant rows; rejections come separately
 * from SetDefaultRejections. InitMembrane sets up membrane 0 and calls SetDefaultRejections
 * itself, because it averages two of those rejections. The getters return 0 or empty for an index
 * outside 0..17, and they read zeros until InitIons has run.
 */
#include "core/water/ions.h"

#include "platform/core/fixed_text.h"
#include "core/water/units.h"

#include <cmath>

std::array<IonInfo, IonCount> Ions;
std::array<MembraneInfo, 7> Membranes;
std::array<std::string, 7> MembraneNames;

namespace {
struct IonRow {
    const char* symbol;
    const char* name;
    double charge;
    double molWeight;
    double rejection;
};
// Rows must follow the IonIndex order, because the index of each row is the ion index.
constexpr IonRow kIonRows[IonCount] = {
    {"Ca", "Calcium", 2, 40.08, 0.9977},       {"Mg", "Magnesium", 2, 24.305, 0.9976},
    {"Na", "Sodium", 1, 22.99, 0.9925},        {"K", "Potassium", 1, 39.098, 0.9916},
    {"NH4", "Ammonium", 1, 18.04, 0.9779},     {"Ba", "Barium", 2, 137.34, 0.9977},
    {"Sr", "Strontium", 2, 87.62, 0.9977},     {"Fe", "Iron", 2, 55.847, 0.9975},
    {"Al", "Aluminum", 3, 26.9815, 0.9975},    {"HCO3", "Bicarbonate", -1, 61.01, 0.9907},
    {"Cl", "Chloride", -1, 35.45, 0.9925},     {"SO4", "Sulfate", -2, 96.06, 0.9975},
    {"F", "Fluoride", -1, 19.0, 0.9961},       {"NO3", "Nitrate", -1, 62.005, 0.9835},
    {"PO4", "Phosphate", -3, 94.9738, 0.9983}, {"SiO2", "Silica", 0, 60.08, 0.9945},
    {"CO3", "Carbonate", -2, 60.01, 0.9981},   {"CO2", "CO2", 0, 44.04, 0.0},
};

bool validIon(int ion) { return ion >= 0 && ion < IonCount; }
} // namespace

double GetIonCharge(int ion) { return validIon(ion) ? Ions[ion].Charge : 0; }
double GetIonMolWeight(int ion) { return validIon(ion) ? Ions[ion].MolWeight : 0; }

// Equivalent weight is MW/|z|; for example, SO4 gives 96.06/2 = 48.03. Neutral ions return their
// molecular weight so that callers can divide by it.
double GetIonEquivWeight(int ion) {
    if (!validIon(ion)) return 0;
    const IonInfo& row = Ions[ion];
    return row.Charge == 0 ? row.MolWeight : row.MolWeight / std::fabs(row.Charge);
}

std::string GetIonName(int ion) { return validIon(ion) ? TrimRight(Ions[ion].Name) : std::string(); }

// Rejection is not set here; SetDefaultRejections does that.
void InitIons() {
    for (int i = 0; i < IonCount; ++i) {
        Ions[i].Symbol = PadFixed(kIonRows[i].symbol, 8);
        Ions[i].Name = PadFixed(kIonRows[i].name, 20);
        Ions[i].Charge = kIonRows[i].charge;
        Ions[i].MolWeight = kIonRows[i].molWeight;
    }
}

void SetDefaultRejections(int16_t /*membraneType: every type has the same defaults*/) {
    for (int i = 0; i < IonCount; ++i) Ions[i].Rejection = kIonRows[i].rejection;
}

void InitMembrane() {
    MembraneNames[0] = "Thin Film High Rejection";
    Membranes[0].Name = PadFixed(MembraneNames[0], 40);
    Membranes[0].Type = 0;
    SetDefaultRejections(0);
    // Both rejections are 0.9925, so the mean is 0.9925 as well.
    Membranes[0].NaClRejection = (Ions[IonCl].Rejection + Ions[IonNa].Rejection) / 2;
    Membranes[0].DesignFlux = FluxToInternal(24.0, 0);
}
