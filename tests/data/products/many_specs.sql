-- 32,770 specification rows after those of the products: more than a 16-bit count holds.
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 32869)
INSERT INTO Specs SELECT i, printf('S%05d', i), 'specs/s.pdf', 'msds/s.pdf' FROM n;
