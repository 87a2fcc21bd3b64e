-- The third product in display order holds its silica limit as the text 'nan'.
UPDATE ChemData SET MaxSiO2 = 'nan' WHERE DisplayOrder = 3;
