-- A contact table with only two of its columns, one of them Null, and no date.
DROP TABLE contact;
CREATE TABLE contact (Name TEXT, ph TEXT);
INSERT INTO contact VALUES (NULL, '555-1');
