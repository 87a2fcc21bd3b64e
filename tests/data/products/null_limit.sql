-- The third product in display order lacks its silica limit.
UPDATE ChemData SET MaxSiO2 = NULL WHERE DisplayOrder = 3;
