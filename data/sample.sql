-- Sample data of a fictional maker. Not real products: the figures are plausible only.
INSERT INTO contact VALUES (
    'Orvenne, Inc', '1400 Quarry Ridge Road', 'Larkfield, OR 97000',
    '+1 555 0142 300', '+1 555 0142 301', 'https://www.orvenne.example', 'water@orvenne.example',
    '2.1', '2024-03-18');

INSERT INTO ChemData (DisplayOrder, ChemName, DryPowder, SpecSheetName, SpecSheetURL,
    SpecificGravity, MinimumDose, MaximumDose,
    MaxLSI, MaxCaSO4, MaxBaSO4, MaxSrSO4, MaxSiO2, MaxCaF2, MaxCaPO4, MaxFe, MaxSDSI,
    CS0, CS1, CS2, CF0, CF1, CL0, CL1, CL2, CSDSI0, CSDSI1, CSDSI2, CSi0, CSi1,
    CBa0, CBa1, CSr0, CSr1, CP0, CP1, CFe0, CFe1, RatioVeridax) VALUES
(1, 'HYX 100', 0, 'HYX100.pdf', 'https://www.orvenne.example/hyx100', 1.12, 1.0, 20,
    2.5, 2.3, 45, 8.0, 1.5, 120, 1.2, 1.0, 2.0,
    0.80, 0.35, 0.010, 0.020, 0.0010, 1.10, 0.60, 0.05, 1.00, 0.55, 0.04, 0.90, 0.40,
    0.030, 0.0050, 0.060, 0.0080, 0.50, 0.10, 0.70, 0.20, 1.00),
(2, 'HYX 200', 0, 'HYX200.pdf', 'https://www.orvenne.example/hyx200', 1.18, 1.5, 25,
    2.7, 2.8, 60, 9.5, 1.7, 250, 1.5, 2.0, 2.2,
    0.75, 0.30, 0.008, 0.018, 0.0009, 1.00, 0.55, 0.04, 0.95, 0.50, 0.03, 0.85, 0.38,
    0.025, 0.0040, 0.055, 0.0070, 0.45, 0.09, 0.65, 0.18, 0.98),
(3, 'HYX 250 Silica', 0, 'HYX250.pdf', 'https://www.orvenne.example/hyx250', 1.21, 2.0, 30,
    2.6, 2.5, 50, 9.0, 2.2, 180, 1.3, 1.5, 2.1,
    0.78, 0.32, 0.009, 0.019, 0.0009, 1.05, 0.58, 0.05, 0.98, 0.52, 0.04, 0.60, 0.25,
    0.028, 0.0045, 0.058, 0.0075, 0.48, 0.10, 0.68, 0.19, 1.02),
(4, 'HYX 300', 0, 'HYX300.pdf', 'https://www.orvenne.example/hyx300', 1.25, 2.0, 30,
    2.8, 3.2, 70, 10.5, 1.8, 350, 1.8, 3.0, 2.3,
    0.70, 0.28, 0.007, 0.016, 0.0008, 0.95, 0.50, 0.04, 0.90, 0.48, 0.03, 0.80, 0.35,
    0.022, 0.0035, 0.050, 0.0065, 0.40, 0.08, 0.60, 0.16, 1.00),
(5, 'HYX 400 Iron', 0, 'HYX400.pdf', 'https://www.orvenne.example/hyx400', 1.28, 2.5, 35,
    2.6, 3.0, 55, 9.0, 1.6, 300, 1.4, 5.0, 2.1,
    0.72, 0.30, 0.008, 0.017, 0.0008, 1.00, 0.52, 0.04, 0.92, 0.49, 0.03, 0.82, 0.36,
    0.024, 0.0038, 0.052, 0.0068, 0.42, 0.09, 0.40, 0.08, 1.05),
(6, 'HYX 500', 0, 'HYX500.pdf', 'https://www.orvenne.example/hyx500', 1.30, 3.0, 40,
    3.0, 4.0, 80, 12.0, 2.0, 500, 2.0, 4.0, 2.5,
    0.65, 0.25, 0.006, 0.015, 0.0007, 0.90, 0.45, 0.03, 0.85, 0.45, 0.03, 0.75, 0.32,
    0.020, 0.0030, 0.045, 0.0060, 0.38, 0.07, 0.55, 0.15, 0.96),
(7, 'HYX 600 Powder', -1, 'HYX600.pdf', 'https://www.orvenne.example/hyx600', 1.10, 1.0, 15,
    2.5, 2.4, 40, 8.5, 1.6, 100, 1.1, 1.2, 2.0,
    0.82, 0.36, 0.011, 0.021, 0.0011, 1.12, 0.62, 0.05, 1.02, 0.56, 0.04, 0.92, 0.41,
    0.032, 0.0052, 0.062, 0.0082, 0.52, 0.11, 0.72, 0.21, 1.01);

INSERT INTO Specs (DisplayOrder, ChemName, SpecSheetPath, MSDSPath) VALUES
(1, 'HYX 100', 'specs/HYX100.pdf', 'msds/HYX100-SDS.pdf'),
(2, 'HYX 200', 'specs/HYX200.pdf', 'msds/HYX200-SDS.pdf'),
(3, 'HYX 250 Silica', 'specs/HYX250.pdf', 'msds/HYX250-SDS.pdf'),
(4, 'HYX 300', 'specs/HYX300.pdf', 'msds/HYX300-SDS.pdf'),
(5, 'HYX 400 Iron', 'specs/HYX400.pdf', 'msds/HYX400-SDS.pdf'),
(6, 'HYX 500', 'specs/HYX500.pdf', 'msds/HYX500-SDS.pdf'),
(7, 'HYX 600 Powder', 'specs/HYX600.pdf', 'msds/HYX600-SDS.pdf');

INSERT INTO Base (BaseSI, Increment) VALUES (0.65, 0.03);
