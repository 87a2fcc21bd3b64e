-- The third product in display order holds an infinite calcium sulfate limit (9e999 is +Inf).
UPDATE ChemData SET MaxCaSO4 = -9e999 WHERE DisplayOrder = 3;
