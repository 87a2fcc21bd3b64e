#pragma once
// The project record: the one document of the program. Members stand in the order the
// project file stores them.
#include "core/water/ions.h"
#include "core/design/product_work.h"
#include "core/water/streams.h"

#include <array>
#include <cstdint>
#include <string>

struct DayTankInfo {
    double Volume = 0;         // m3; 0 or less = not set
    double ActiveFraction = 0; // fraction of the day-tank solution that is product
    std::array<double, 5> Reserved{};
};

// A reserved 56-byte record: seven 8-byte fields.
using SpareRecord = std::array<double, 7>;

constexpr int ProductSlots = 21;

struct ProjectData {
    std::string ProjectName;
    std::string ClientName;
    std::string PlantLocation;
    std::string PreparedBy;
    std::string Comments;
    int16_t UnitTemperature = 0;
    int16_t UnitFlow = 0;
    int16_t UnitPressure = 0;
    int16_t UnitFlux = 0;
    double FeedFlow = 0;         // m3/s
    double ConcFlow = 0;         // m3/s
    double PermFlow = 0;         // m3/s
    double RecycleFlow = 0;      // m3/s
    double SysRecoveryPct = 0;   // %
    double RORecoveryPct = 0;    // %
    double DesignFlux = 0;       // m3/(m2 s); 0 = the membrane's
    double NominalRejection = 0; // fraction
    MembraneInfo Membrane;
    std::array<bool, 7> AcidChoice{};
    std::array<double, 7> ChemDose{}; // mg/L by treatment-chemical index
    std::array<bool, 4> PHControlMode{};
    double TargetFeedPH = 0;
    double TargetConcPH = 0;
    double TargetConcLSI = 0;
    double ResidualHardness = 0; // ppm as CaCO3
    bool ChemSelectionPending = false;
    std::array<ProductWork, ProductSlots> ProductSnapshot{};
    double Spare1 = 0;
    int16_t Spare2 = 0;
    int16_t ProductIndex = 0; // into ProductWorkList; 0 = none
    int16_t ProductIndex2 = 0;
    double ConcDose = 0; // mg/L
    double Spare3 = 0;
    double FeedDose = 0; // mg/L
    double Spare4 = 0;
    int16_t Spare5 = 0;
    std::array<DayTankInfo, 21> DayTanks{};
    std::array<SpareRecord, 7> SpareRecords{};
    int16_t Spare6 = 0;
    std::string FeedAnalysisName;
    std::array<bool, 12> PretreatFlags{};
    std::array<double, 4> SofteningResult{};
    IonArray FeedIons{}; // mg/L
    IonArray SoftenedIons{};
    IonArray TreatedIons{};
    IonArray ConcIons{};
    IonArray PermIons{};
    IonArray RecycleIons{};
    IonArray IonRejection{}; // fractions
    double AvgFeedTDS = 0;
    bool MassBalanceWarn = false;
    std::array<StreamInfo, StreamCount> StreamCopy{};
    int16_t Spare7 = 0;
};

// Element 0 is the current project, element 1 the buffer a project file is read into.
extern std::array<ProjectData, 2> Projects;
extern ProjectData ProjectBackup;

// Defaults of a new project. Also resets the streams, the working flows, AvgFeedIons and
// row 0 of the product working list, as the new project needs them.
void ResetProjectData(ProjectData& project);

// The working flows and recoveries of the calculation take the record's.
void SetWorkingFlowsFrom(const ProjectData& project);
// The streams and the working flows take the record's (a loaded or new project).
void RestoreStreamsAndFlows(const ProjectData& project);
