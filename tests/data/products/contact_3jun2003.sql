INSERT INTO contact VALUES ('Test Maker', 'Street 1', 'Town', '555-1', '555-2',
    'https://maker.example', 'info@maker.example', '1.5', '2003-06-03');
INSERT INTO Base VALUES (0, 0.05);
