#pragma once
// The arithmetic behind the feed-water window: a grid cell taken in mg/l, meq/l or ppm as
// CaCO3, the totals and carbonate rows, the charge-balance indicator, the rescale to an entered
// TDS, the amounts a charge balancing added, and the feed's own saturation panel. The window
// shows what these compute; none of them touches a window.
#include "core/design/conc_results.h"
#include "core/water/ions.h"
#include "core/water/units.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The last charge balancing of the feed analysis, for the report: mg/l added, -1.0 for the ion
// that was not added. Cleared at start-up, on New and when a water-analysis file is loaded.
extern double NaAdded;
extern double ClAdded;
extern bool FeedBalanced;
void ClearFeedBalance();

// Equivalent weight of CaCO3.
constexpr double CaCO3EquivWeight = 50.045;

// The unit a grid column shows.
enum FeedColumn : int16_t { ColumnMg = 0, ColumnMeq = 1, ColumnCaCO3 = 2 };

// Cell patterns: mg/l (four decimals for Ba and Sr), meq/l, ppm as CaCO3.
std::string IonMgPattern(int ion);
constexpr const char* MeqPattern = "##0.0000";
constexpr const char* CaCO3Pattern = "####0.00";

// A typed cell text taken in through a column. Taken is false for a column outside 0..2
// (nothing changes); otherwise Mg is the ion's new mg/l value, computed from the typed number
// read as the number boxes read it (ReadTypedNumber; the window refuses a text that is no
// number before it commits), and Texts the row's three cells (all "" for 0).
struct CellCommit {
    bool Taken = false;
    double Mg = 0;
    std::array<std::string, 3> Texts;
};
CellCommit CommitIonText(int ion, int column, const std::string& text);

// Why a typed cell text is refused although it is a number: its mg/l value lies beyond
// MaxIonConcentration (or is no finite number once converted). "" when it may be taken.
std::string IonEntryRefusal(int ion, int column, const std::string& text);
// The same for a TDS typed to rescale the analysis.
std::string TdsEntryRefusal(double tds);

// The mg/l text the window commits when it loads an ion (two decimals, four for Ba and Sr).
std::string IonLoadText(int ion, double mg);

// Cation sums over ions 0..8; anion sums over 9..16 (CO3 counts, CO2 does not) with SiO2 in the
// mg/l sum only. Unrounded.
struct FeedTotals {
    double MgC = 0, MeqC = 0, CaCO3C = 0;
    double MgA = 0, MeqA = 0, CaCO3A = 0;
};
FeedTotals SumFeedTotals(const IonArray& ions);

// The texts of the total labels by row k: 0 cation total, 1 anion total, 2 CO2, 3 CO3.
struct FeedTotalTexts {
    std::array<std::string, 4> Mg;
    std::array<std::string, 4> Meq;
    std::array<std::string, 4> CaCO3;
    std::string TdsBox; // mg/l of both sums
};
FeedTotalTexts FormatFeedTotals(const FeedTotals& t, const IonArray& ions);

// The feed window's temperature box: what it was last written with (deg C), its text for a
// temperature (deg C) in `unit`, remembered as standing for it, and the temperature of the box
// showing `text` in `unit` (a typed text read as typed).
extern ShownValue FeedTemperatureShown;
std::string WriteFeedTemperatureBox(double temperature, int16_t unit);
double ReadFeedTemperatureBox(const std::string& text, int16_t unit);
// A temperature (deg C) no liquid water has is replaced by a new project's 25 deg C: the
// message that says so in the box's unit, "" for a temperature the box takes.
constexpr double AssumedFeedTemperature = 25;
std::string FeedTemperatureRefusal(double temperature, int16_t unit);

// The feed window's pH box, likewise: its text for a pH, remembered as standing for it, and the
// exact pH behind the box's own text (none for any other text, which is read as typed).
extern ShownValue FeedPHShown;
std::string WriteFeedPHBox(double pH);
std::optional<double> ExactFeedPH(const std::string& text);
double ReadFeedPHBox(const std::string& text);
// A pH the box does not take (outside 2 to 13, as the box's text reads) is replaced by 7: the
// message that says so, "" for a pH the box takes.
constexpr double AssumedFeedPH = 7;
std::string FeedPHRefusal(double pH);

// The carbonate rows' inputs from the pH and temperature boxes (nullopt: not a number): pH 7.5
// and 20 in the display unit by default; converted to deg C unless the unit is deg C already.
double CarbonatePH(std::optional<double> pHBox);
double CarbonateTemperature(std::optional<double> temperatureBox, int16_t unit);
// CO2 and CO3 that go with the analysis's HCO3 at pH and T (deg C), written into ions 17 and 16.
void UpdateFeedCarbonate(IonArray& ions, double pH, double T);

// The Balance button as an indicator, from the unrounded meq sums.
struct BalanceIndicator {
    std::string Caption;
    Rgb Colour;
    bool OutOfBalance = false; // coloured: the window's Apply becomes available
};
constexpr const char* BalancedCaption = "Charges are balanced OK!";
constexpr const char* CationsExceedCaption = "Cations>Anions - Click to Balance";
constexpr const char* AnionsExceedCaption = "Anions>Cations - Click to Balance";
constexpr Rgb BalancedColour{128, 255, 128};
constexpr Rgb CationColour{224, 224, 224}; // the cation grid's grey: sodium would be added
constexpr Rgb AnionColour{192, 255, 255};  // the anion grid's cyan: chloride would be added
BalanceIndicator JudgeBalance(double anions, double cations);

// Apply's charge test on the displayed meq totals: whether the analysis holds charges (not both
// 0, neither negative), and whether its error |(C - A) / (A + C)| is above 5 %.
bool FeedHoldsCharges(double anions, double cations);
bool ChargeErrorAbove5Pct(double anions, double cations);

// Rescales every ion (CO3 and CO2 included) by newTds / oldTds; false, changing nothing, when
// either is 0 or negative.
bool ScaleIonsToTDS(IonArray& ions, double newTds, double oldTds);

// One balancing pass: the meq/l text committed into the Na cell (d < 0) or the Cl cell (d > 0),
// d being the cation less the anion total and cellMeq that cell's present value.
std::string BalanceCellText(double d, double cellMeq);
// Records what the balancing added from the Na and Cl meq/l cells before and after it.
void RecordFeedBalance(bool sodium, double na0, double na1, double cl0, double cl1);
// The ion whose amount the last balancing's claim names: Na when sodium was added, else Cl; -1
// when the feed was not balanced. A value the engineer types for it ends the claim.
int BalancedIon();

// The feed saturation panel. Salt rows in display order less LSI and SDSI.
enum FeedSatRow { SatBaSO4, SatCaF2, SatCaSO4, SatSiO2, SatSrSO4, SatFe, SatPO4 };
constexpr int FeedSatRowCount = 7;
struct FeedSatLine {
    double Ratio = 0;
    std::string SatText;
    std::string RecoveryText;
    bool Saturated = false; // the recovery label turns red
};
struct FeedSaturationPanel {
    std::array<FeedSatLine, FeedSatRowCount> Rows;
    std::string LSIText;
    std::string SDSIText;
    std::string IonicStrengthText;
};
// The membrane's nominal NaCl rejection as a fraction, 0.98 for an index outside the table or a
// rejection of 0 or less.
double FeedRejection(int16_t membraneType);
// The panel's temperature (deg C): the box converted, 20 deg C when it is not a number.
double PanelTemperature(std::optional<double> temperatureBox, int16_t unit);
// The recovery at which a feed of saturation ratio s brings its concentrate to saturation with a
// membrane of rejection R (0 < s < 1).
double SaturationRecovery(double s, double R);
FeedSaturationPanel ComputeFeedSaturation(const IonArray& ions, double pH, double T, double R);
