-- Tables of the product database. Rows of ChemData and Specs are listed by DisplayOrder.
CREATE TABLE contact (
    Name TEXT, Address1 TEXT, Address2 TEXT, ph TEXT, fax TEXT, internet TEXT, Email TEXT,
    Version TEXT,
    LastUpdate TEXT -- yyyy-mm-dd
);

CREATE TABLE ChemData (
    DisplayOrder INTEGER,
    ChemName TEXT,
    DryPowder INTEGER DEFAULT 0, -- 0 liquid, -1 dry powder
    SpecSheetName TEXT DEFAULT '',
    SpecSheetURL TEXT DEFAULT '',
    SpecificGravity REAL,
    MinimumDose REAL, -- mg/l
    MaximumDose REAL, -- mg/l
    -- Limits: LSI and SDSI as index values, iron in mg/l, the others as saturation ratios
    -- (1.0 = saturated).
    MaxLSI REAL, MaxCaSO4 REAL, MaxBaSO4 REAL,
    MaxSrSO4 REAL, MaxSiO2 REAL, MaxCaF2 REAL,
    MaxCaPO4 REAL, MaxFe REAL, MaxSDSI REAL,
    -- Dose coefficients per species.
    CS0 REAL DEFAULT 0, CS1 REAL DEFAULT 0, CS2 REAL DEFAULT 0, CS3 REAL DEFAULT 0, CS4 REAL DEFAULT 0,
    CF0 REAL DEFAULT 0, CF1 REAL DEFAULT 0, CF2 REAL DEFAULT 0, CF3 REAL DEFAULT 0, CF4 REAL DEFAULT 0,
    CL0 REAL DEFAULT 0, CL1 REAL DEFAULT 0, CL2 REAL DEFAULT 0, CL3 REAL DEFAULT 0, CL4 REAL DEFAULT 0,
    CSDSI0 REAL DEFAULT 0, CSDSI1 REAL DEFAULT 0, CSDSI2 REAL DEFAULT 0, CSDSI3 REAL DEFAULT 0,
    CSDSI4 REAL DEFAULT 0,
    CSi0 REAL DEFAULT 0, CSi1 REAL DEFAULT 0, CSi2 REAL DEFAULT 0, CSi3 REAL DEFAULT 0, CSi4 REAL DEFAULT 0,
    CBa0 REAL DEFAULT 0, CBa1 REAL DEFAULT 0,
    CSr0 REAL DEFAULT 0, CSr1 REAL DEFAULT 0,
    CP0 REAL DEFAULT 0, CP1 REAL DEFAULT 0,
    CFe0 REAL DEFAULT 0, CFe1 REAL DEFAULT 0,
    RatioVeridax REAL DEFAULT 1.0 -- factor on the dose
);

CREATE TABLE Specs (
    DisplayOrder INTEGER,
    ChemName TEXT,
    SpecSheetPath TEXT DEFAULT '',
    MSDSPath TEXT DEFAULT ''
);

CREATE TABLE Base (
    BaseSI REAL,   -- saturation index from which the dose adder starts
    Increment REAL -- dose added per step above it
);
