-- A Base row whose Increment is a word: BaseSI can be read, that value cannot.
DELETE FROM Base;
INSERT INTO Base VALUES (0.7, 'step');
