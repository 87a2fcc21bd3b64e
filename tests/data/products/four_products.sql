-- Four products inserted out of display order; every limit differs. RatioVeridax differs
-- from what the product names would give.
INSERT INTO ChemData (DisplayOrder, ChemName, DryPowder, SpecSheetName, SpecSheetURL,
    SpecificGravity, MinimumDose, MaximumDose,
    MaxLSI, MaxCaSO4, MaxBaSO4, MaxSrSO4, MaxSiO2, MaxCaF2, MaxCaPO4, MaxFe, MaxSDSI,
    CS0, CS4, CBa0, CBa1, CFe1, RatioVeridax) VALUES
(3, 'HYX morva sc', 0, 'c.pdf', 'https://c.example', 1.13, 1.3, 13,
    2.63, 2.33, 43, 8.3, 1.53, 130, 1.33, 1.3, 2.03, 0.3, 0.34, 0.035, 0.0036, 0.37, 0.99),
(1, 'HYX MORVA SC', -1, 'a.pdf', 'https://a.example', 1.11, 1.1, 11,
    2.61, 2.31, 41, 8.1, 1.51, 110, 1.31, 1.1, 2.01, 0.1, 0.14, 0.015, 0.0016, 0.17, 0.97),
(4, 'HYX 100', 0, 'd.pdf', 'https://d.example', 1.14, 1.4, 14,
    2.64, 2.34, 44, 8.4, 1.54, 140, 1.34, 1.4, 2.04, 0.4, 0.44, 0.045, 0.0046, 0.47, 1.04),
(2, 'HYX MORVA 20', 0, 'b.pdf', 'https://b.example', 1.12, 1.2, 12,
    2.62, 2.32, 42, 8.2, 1.52, 120, 1.32, 1.2, 2.02, 0.2, 0.24, 0.025, 0.0026, 0.27, 0.98);

INSERT INTO Specs VALUES (2, 'HYX MORVA 20', 'specs/b.pdf', 'msds/b.pdf'),
                         (1, 'HYX MORVA SC', 'specs/a.pdf', 'msds/a.pdf');
