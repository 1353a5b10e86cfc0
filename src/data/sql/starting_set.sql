-- The starting lists of a new database: what a shop chooses from on its
-- first stock-in, sale, repair order and payment before it has set up
-- anything of its own. Each list stays editable in its dialog of the menu
-- 基础信息; nothing here is put into an existing database.

-- Invoice types (rate as a factor: 0.13 is 13 %).
INSERT INTO fplbxx(fplb, shl, shuoming) VALUES
  ('普通发票', 0, '不计税'),
  ('增值税发票', 0.13, '增值税税率13%');

-- Settlement methods.
INSERT INTO jsfsxx(jsfs, shuoming) VALUES
  ('现金', ''),
  ('银行转账', ''),
  ('微信', ''),
  ('支付宝', ''),
  ('刷卡', '银行卡');

-- Repair-order categories.
INSERT INTO wxdfl(fldm, flmc) VALUES
  ('01', '常规保养'),
  ('02', '一般维修'),
  ('03', '事故维修'),
  ('04', '质保索赔');

-- One warehouse over every price, without mark-ups.
INSERT INTO depot(kfcode, kfname, ks_je, js_je, xsjjv, pfjjv, lljjv, dljjv)
  VALUES (1, '主仓库', 0, 999999, 0, 0, 0, 0);
