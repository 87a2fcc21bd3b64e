-- A product table from before the product factor had its own column.
CREATE TABLE ChemDataOld AS SELECT DisplayOrder, ChemName, DryPowder, SpecSheetName,
    SpecSheetURL, SpecificGravity, MinimumDose, MaximumDose,
    MaxLSI, MaxCaSO4, MaxBaSO4, MaxSrSO4, MaxSiO2, MaxCaF2, MaxCaPO4, MaxFe, MaxSDSI,
    CS0, CS1, CS2, CS3, CS4, CF0, CF1, CF2, CF3, CF4, CL0, CL1, CL2, CL3, CL4,
    CSDSI0, CSDSI1, CSDSI2, CSDSI3, CSDSI4, CSi0, CSi1, CSi2, CSi3, CSi4,
    CBa0, CBa1, CSr0, CSr1, CP0, CP1, CFe0, CFe1
FROM ChemData;
DROP TABLE ChemData;
ALTER TABLE ChemDataOld RENAME TO ChemData;
