-- Values the loader takes that no concentrate can meet: the second product in display order
-- holds a calcium sulfate limit just above zero, the third a dose ratio at the file's limit.
UPDATE ChemData SET MaxCaSO4 = 1e-30 WHERE DisplayOrder = 2;
UPDATE ChemData SET RatioVeridax = 1e30 WHERE DisplayOrder = 3;
