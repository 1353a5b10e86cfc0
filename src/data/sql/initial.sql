-- Initial content of a delivered database.

-- The built-in administrator, with an Argon2id digest of the empty password
-- (each sign-in offers to set a password while it is empty).
INSERT INTO czytab(xh, czy, czymm, bmmc, zwmc, pjfd, czyremark, gsmc, gsdm)
  VALUES ('100', '管理员', '$argon2id$v=19$m=19456,t=2,p=1$PbOMoZhaSVYFOhTmtVzEFg$Mxdkj3g4xarThruK0kGo0tqKJqB+0EfjyvOWsnoMluo', '', '', 0, '', '', '');
INSERT INTO czy_qx(xh, qxh) VALUES
  ('100','A00'),('100','A03'),('100','A04'),('100','A06'),
  ('100','B00'),('100','B03'),('100','B04'),('100','B06'),('100','B07'),
  ('100','C00'),('100','C03'),('100','C06'),('100','C07'),('100','C08'),
  ('100','D00'),
  ('100','K00'),('100','K01'),('100','K02'),('100','K03'),('100','K04'),('100','K05'),('100','K06'),
  ('100','F00'),('100','F01'),('100','F05'),('100','F03'),('100','F09'),('100','F10'),('100','E10'),
  ('100','G00'),('100','G01'),('100','G02'),('100','G03'),('100','G04'),('100','G05'),('100','G06'),
  ('100','G07'),('100','G09'),('100','G08'),('100','G10'),('100','G11'),('100','G12'),('100','G14'),
  ('100','G15'),('100','G13'),('100','G16'),('100','G17'),
  ('100','J00'),('100','J01'),('100','J03'),('100','J04'),
  ('100','H00'),('100','H01'),('100','H02'),('100','H03'),('100','H04'),('100','H10'),
  ('100','T00'),('100','T01'),('100','T02'),('100','T03'),('100','T07'),('100','T08'),('100','T09'),
  ('100','T11'),('100','T04'),('100','T06'),('100','T10'),('100','T13');

INSERT INTO softsetup(jzrq, jdjt, tcbf, bflj, tzts, zx, yj, zf, rjsm, jsbzbj, jsxxbz, pjdatasetup,
  jhyfbj, xtsl, gz_cb_lr, gz_cb_gs, gz_je_lr, gz_je_gs, scsy)
  VALUES (0, 0, 0, '', 7, 'clRed', 'clBlue', 'clGray', 1, 0, '', 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO softcheck(kcbj, bylc, rksjfs) VALUES (1, 5000, 0);
INSERT INTO hysz(jf_je, jf_fz, jf_lj, jf_or_ye, xfxz, xze) VALUES (0, 0, 0, 0, 0, 0);
INSERT INTO bylc(lc) VALUES (5000), (7500), (10000), (15000);
