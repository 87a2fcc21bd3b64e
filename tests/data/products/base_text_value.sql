-- A Base row whose BaseSI is a word: that value cannot be read, Increment can.
DELETE FROM Base;
INSERT INTO Base VALUES ('high', 0.05);
