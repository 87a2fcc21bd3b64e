/*
 * Fills the seven-row table of treatment chemicals from constant rows, padding name and formula to
 * 40 and 8 characters, and sets the default residual hardness. Its getters return 0 or an empty
 * name for any index outside 0..6.
 */
#include "core/water/chemicals.h"

#include "platform/core/fixed_text.h"

std::array<ChemicalInfo, 7> Chemicals;
double DefaultResidualHardness = 0;

void InitChemicals() {
    struct Row {
        const char* name;
        const char* formula;
        double mw, strength, sg;
    };
    // Row 0 means no chemical; its weight of 1000000 keeps any division by it finite.
    static const Row rows[7] = {
        {"None", "None", 1000000, 1.0, 1.0},
        {"Sulfuric Acid", "H2SO4", 98.06, 0.96, 1.8355},
        {"Hydrochloric Acid", "HCl", 36.46, 0.375, 1.185},
        {"Sodium Carbonate", "Na2CO3", 105.99, 0.99, 2.533},
        {"Lime", "Ca(OH)2", 74.09, 0.9, 3.32},
        {"Sodium Hydroxide", "NaOH", 39.99, 0.5, 1.51},
        {"Sodium Chloride", "NaCl", 58.5, 1.0, 2.163},
    };
    for (int i = 0; i < 7; ++i)
        Chemicals[i] = ChemicalInfo{PadFixed(rows[i].name, 40), PadFixed(rows[i].formula, 8),
                                    rows[i].mw, rows[i].strength, rows[i].sg};
    DefaultResidualHardness = 5.0;
}

double GetChemicalMW(int16_t idx) { return idx >= 0 && idx <= 6 ? Chemicals[idx].MolWeight : 0; }

std::string GetChemicalName(int16_t idx) {
    // TrimRight strips the blank padding that InitChemicals added.
    return idx >= 0 && idx <= 6 ? TrimRight(Chemicals[idx].Name) : std::string();
}
