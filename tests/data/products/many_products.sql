-- 25 products "P01" .. "P25", inserted last-first; limits grow with the number.
WITH RECURSIVE n(i) AS (SELECT 25 UNION ALL SELECT i - 1 FROM n WHERE i > 1)
INSERT INTO ChemData (DisplayOrder, ChemName, SpecificGravity, MinimumDose, MaximumDose,
    MaxLSI, MaxCaSO4, MaxBaSO4, MaxSrSO4, MaxSiO2, MaxCaF2, MaxCaPO4, MaxFe, MaxSDSI,
    RatioVeridax)
SELECT i, printf('P%02d', i), 1.2, 2, 20, 2.5, 2 + i / 10.0, 50, 9, 1.8, 200, 1.5, 2, 2.2, 1
FROM n;
INSERT INTO Specs VALUES (1, 'P01', 'specs/p01.pdf', 'msds/p01.pdf');
