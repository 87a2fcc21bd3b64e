-- One day before the first database with a RatioVeridax column; no version; no Base table.
INSERT INTO contact VALUES ('Test Maker', 'Street 1', 'Town', '555-1', '555-2',
    'https://maker.example', 'info@maker.example', '', '2003-06-02');
DROP TABLE Base;
