-- Tables of the workshop database. Texts default to '' and are never NULL
-- when the program writes them; numbers default to 0; dates are ISO text
-- "yyyy-mm-dd hh:mm:ss". No foreign keys: documents keep copies of names.

-- System tables
CREATE TABLE datedh (year_month TEXT DEFAULT '', rk_bj INTEGER DEFAULT 0, xs_bj INTEGER DEFAULT 0,
  ll_bj INTEGER DEFAULT 0, wx_bj INTEGER DEFAULT 0, bj_bj INTEGER DEFAULT 0, cg_bj INTEGER DEFAULT 0,
  db_bj INTEGER DEFAULT 0, sy_bj INTEGER DEFAULT 0, hf_bj INTEGER DEFAULT 0, yy_bj INTEGER DEFAULT 0,
  ts_bj INTEGER DEFAULT 0);
CREATE TABLE softsetup (jzrq INTEGER DEFAULT 0, jdjt INTEGER DEFAULT 0, tcbf INTEGER DEFAULT 0,
  bflj TEXT DEFAULT '', tzts INTEGER DEFAULT 7, zx TEXT DEFAULT '', yj TEXT DEFAULT '', zf TEXT DEFAULT '',
  rjsm INTEGER DEFAULT 1, jsbzbj INTEGER DEFAULT 0, jsxxbz TEXT DEFAULT '', pjdatasetup INTEGER DEFAULT 0,
  jhyfbj INTEGER DEFAULT 0, xtsl REAL DEFAULT 0, gz_cb_lr INTEGER DEFAULT 0, gz_cb_gs INTEGER DEFAULT 0,
  gz_je_lr INTEGER DEFAULT 0, gz_je_gs INTEGER DEFAULT 0, scsy INTEGER DEFAULT 0);
CREATE TABLE softcheck (kcbj INTEGER DEFAULT 0, bylc INTEGER DEFAULT 0, rksjfs INTEGER DEFAULT 0);
CREATE TABLE czytab (xh TEXT DEFAULT '', czy TEXT DEFAULT '', czymm TEXT DEFAULT '', bmmc TEXT DEFAULT '',
  zwmc TEXT DEFAULT '', pjfd INTEGER DEFAULT 0, czyremark TEXT DEFAULT '', gsmc TEXT DEFAULT '',
  gsdm TEXT DEFAULT '');
CREATE TABLE czy_qx (xh TEXT DEFAULT '', qxh TEXT DEFAULT '');
CREATE TABLE qyxx (qymc TEXT DEFAULT '', qydz TEXT DEFAULT '', ybian TEXT DEFAULT '', dh TEXT DEFAULT '',
  chz TEXT DEFAULT '', lxr TEXT DEFAULT '', khh TEXT DEFAULT '', yhzh TEXT DEFAULT '', shh TEXT DEFAULT '',
  xingh TEXT DEFAULT '');
CREATE TABLE zprin (bbmc TEXT DEFAULT '', bbmb BLOB);
CREATE TABLE hysz (jf_je REAL DEFAULT 0, jf_fz INTEGER DEFAULT 0, jf_lj INTEGER DEFAULT 0,
  jf_or_ye INTEGER DEFAULT 0, xfxz INTEGER DEFAULT 0, xze REAL DEFAULT 0);
CREATE TABLE bylc (lc INTEGER DEFAULT 0);

-- Master data
CREATE TABLE depot (kfcode INTEGER DEFAULT 0, kfname TEXT DEFAULT '', ks_je REAL DEFAULT 0,
  js_je REAL DEFAULT 0, xsjjv REAL DEFAULT 0, pfjjv REAL DEFAULT 0, lljjv REAL DEFAULT 0,
  dljjv REAL DEFAULT 0);
CREATE TABLE employee (rycode INTEGER DEFAULT 0, ryname TEXT DEFAULT '', rysex TEXT DEFAULT '',
  dept TEXT DEFAULT '', ryduty TEXT DEFAULT '', team TEXT DEFAULT '', ryphone TEXT DEFAULT '',
  idcard TEXT DEFAULT '', remark TEXT DEFAULT '');
CREATE TABLE khinfo (khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', khpinyin TEXT DEFAULT '',
  kaddress TEXT DEFAULT '', kpostalcode TEXT DEFAULT '', kcity TEXT DEFAULT '', lxr1 TEXT DEFAULT '',
  lxphone1 TEXT DEFAULT '', handset1 TEXT DEFAULT '', lxr2 TEXT DEFAULT '', lxphone2 TEXT DEFAULT '',
  handset2 TEXT DEFAULT '', khfax TEXT DEFAULT '', qqcode TEXT DEFAULT '', email TEXT DEFAULT '',
  khbank TEXT DEFAULT '', bankcode TEXT DEFAULT '', taxcode TEXT DEFAULT '', kpaddress TEXT DEFAULT '',
  khqc TEXT DEFAULT '', frdb TEXT DEFAULT '', huiy TEXT DEFAULT '', register_date TEXT,
  khremark TEXT DEFAULT '', khysk REAL DEFAULT 0);
CREATE TABLE carinfo (cpcode TEXT DEFAULT '', khcode TEXT DEFAULT '', vincode TEXT DEFAULT '',
  fdjcode TEXT DEFAULT '', pinpai TEXT DEFAULT '', model TEXT DEFAULT '', wxcolor TEXT DEFAULT '',
  cccode TEXT DEFAULT '', cc_date TEXT, mileage INTEGER DEFAULT 0, motorman TEXT DEFAULT '',
  papercode TEXT DEFAULT '', check_date TEXT, sbmi TEXT DEFAULT '', sb_date TEXT);
CREATE TABLE gysinfo (gcode TEXT DEFAULT '', gname TEXT DEFAULT '', gpinyin TEXT DEFAULT '',
  gcity TEXT DEFAULT '', gpostalcode TEXT DEFAULT '', gaddress TEXT DEFAULT '', gfax TEXT DEFAULT '',
  glxr TEXT DEFAULT '', glxphone TEXT DEFAULT '', ghandset TEXT DEFAULT '', gbankcode TEXT DEFAULT '',
  gkhbank TEXT DEFAULT '', gtax TEXT DEFAULT '', gemail TEXT DEFAULT '', gweb TEXT DEFAULT '',
  qqcode TEXT DEFAULT '', ywlx TEXT DEFAULT '', gremark TEXT DEFAULT '', gysyfk REAL DEFAULT 0);
CREATE TABLE pjdata (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '', pjname TEXT DEFAULT '',
  pjnamepy TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', pinpai TEXT DEFAULT '',
  units TEXT DEFAULT '', hplace TEXT DEFAULT '', tongyong TEXT DEFAULT '', useys TEXT DEFAULT '',
  wdprice REAL DEFAULT 0, costprice REAL DEFAULT 0, sastock REAL DEFAULT 0, weight REAL DEFAULT 0,
  mbzsl REAL DEFAULT 0);

-- Code tables
CREATE TABLE brandtab (chexi TEXT DEFAULT '', shuoming TEXT DEFAULT '');
CREATE TABLE modeltab (chexing TEXT DEFAULT '', shuoming TEXT DEFAULT '');
CREATE TABLE pptab (pinpai TEXT DEFAULT '', shuoming TEXT DEFAULT '');
CREATE TABLE cdtab (parea TEXT DEFAULT '', shuoming TEXT DEFAULT '');
CREATE TABLE fplbxx (fplb TEXT DEFAULT '', shl REAL DEFAULT 0, shuoming TEXT DEFAULT '');
CREATE TABLE jsfsxx (jsfs TEXT DEFAULT '', shuoming TEXT DEFAULT '');
CREATE TABLE gssfbz (sfbzmc TEXT DEFAULT '', gsfl REAL DEFAULT 0);
CREATE TABLE wxdfl (fldm TEXT DEFAULT '', flmc TEXT DEFAULT '');
CREATE TABLE wxywfl (ywfldm TEXT DEFAULT '', ywflmc TEXT DEFAULT '');
CREATE TABLE wxxm (xmdm TEXT DEFAULT '', xmmc TEXT DEFAULT '', xmpy TEXT DEFAULT '', man_haur REAL DEFAULT 0);
CREATE TABLE yhgl (xh TEXT DEFAULT '', yhmc TEXT DEFAULT '', yhfs TEXT DEFAULT '', yhbl REAL DEFAULT 0,
  bz TEXT DEFAULT '');
CREATE TABLE jffs (jfxm TEXT DEFAULT '', xfe INTEGER DEFAULT 0, jfz INTEGER DEFAULT 0);

-- Purchasing documents
CREATE TABLE rkmxsum (rk_no TEXT DEFAULT '', rk_date TEXT, kfcode INTEGER DEFAULT 0, gcode TEXT DEFAULT '',
  gname TEXT DEFAULT '', glxr TEXT DEFAULT '', glxphone TEXT DEFAULT '', fplb TEXT DEFAULT '',
  shl REAL DEFAULT 0, hjjine REAL DEFAULT 0, she REAL DEFAULT 0, hjjine_hs REAL DEFAULT 0,
  cg_name TEXT DEFAULT '', czy TEXT DEFAULT '', rkremark TEXT DEFAULT '', rkjd INTEGER DEFAULT 0,
  cg_no TEXT DEFAULT '', yfbj INTEGER DEFAULT 0);
CREATE TABLE rkmx (rk_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', units TEXT DEFAULT '',
  rkqty REAL DEFAULT 0, rkdj REAL DEFAULT 0, rkjine REAL DEFAULT 0, sl REAL DEFAULT 0, se REAL DEFAULT 0,
  rkjine_hs REAL DEFAULT 0, xsprice REAL DEFAULT 0, pfprice REAL DEFAULT 0, llprice REAL DEFAULT 0,
  dlprice REAL DEFAULT 0);
CREATE TABLE stockordermx (cg_no TEXT DEFAULT '', cg_date TEXT, gcode TEXT DEFAULT '', gname TEXT DEFAULT '',
  glxr TEXT DEFAULT '', glxphone TEXT DEFAULT '', cgdhj REAL DEFAULT 0, cg_name TEXT DEFAULT '',
  czy TEXT DEFAULT '', cgremark TEXT DEFAULT '');
CREATE TABLE stockorder (cg_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', pinpai TEXT DEFAULT '',
  units TEXT DEFAULT '', mbzsl REAL DEFAULT 0, cgqty REAL DEFAULT 0, cgdj REAL DEFAULT 0,
  cgjine REAL DEFAULT 0);

-- Sales, requisition and quotation documents
CREATE TABLE pjxsmxsum (xs_no TEXT DEFAULT '', xs_date TEXT, khcode TEXT DEFAULT '', khmc TEXT DEFAULT '',
  lxr1 TEXT DEFAULT '', lxphone1 TEXT DEFAULT '', fplx TEXT DEFAULT '', shl REAL DEFAULT 0,
  she REAL DEFAULT 0, xsdjine REAL DEFAULT 0, xsdjine_hs REAL DEFAULT 0, xscbe REAL DEFAULT 0,
  jbr TEXT DEFAULT '', czy TEXT DEFAULT '', xsremark TEXT DEFAULT '', hy_no TEXT DEFAULT '');
CREATE TABLE pjxsmx (xs_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', units TEXT DEFAULT '',
  hplace TEXT DEFAULT '', rk_no TEXT DEFAULT '', kfcode INTEGER DEFAULT 0, xsqty REAL DEFAULT 0,
  xsprice REAL DEFAULT 0, xsjine REAL DEFAULT 0, costprice REAL DEFAULT 0, sl REAL DEFAULT 0,
  se REAL DEFAULT 0, xsjine_hs REAL DEFAULT 0);
CREATE TABLE pjllmxsum (ll_no TEXT DEFAULT '', ll_date TEXT, wx_no TEXT DEFAULT '', cpcode TEXT DEFAULT '',
  khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', jbr TEXT DEFAULT '', czy TEXT DEFAULT '',
  lldjine REAL DEFAULT 0, llremark TEXT DEFAULT '');
CREATE TABLE pjllmx (ll_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', units TEXT DEFAULT '',
  hplace TEXT DEFAULT '', rk_no TEXT DEFAULT '', kfcode INTEGER DEFAULT 0, llqty REAL DEFAULT 0,
  llprice REAL DEFAULT 0, lljine REAL DEFAULT 0, costprice REAL DEFAULT 0);
CREATE TABLE bjmxsum (bj_no TEXT DEFAULT '', bj_date TEXT, khcode TEXT DEFAULT '', khmc TEXT DEFAULT '',
  lxr1 TEXT DEFAULT '', lxphone1 TEXT DEFAULT '', fplx TEXT DEFAULT '', shl REAL DEFAULT 0,
  she REAL DEFAULT 0, bjdjine REAL DEFAULT 0, bjdjine_hs REAL DEFAULT 0, jbr TEXT DEFAULT '',
  czy TEXT DEFAULT '', bjremark TEXT DEFAULT '');
CREATE TABLE bjmx (bj_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '', units TEXT DEFAULT '',
  hplace TEXT DEFAULT '', rk_no TEXT DEFAULT '', kfcode INTEGER DEFAULT 0, bjqty REAL DEFAULT 0,
  bjprice REAL DEFAULT 0, bjjine REAL DEFAULT 0, costprice REAL DEFAULT 0, sl REAL DEFAULT 0,
  se REAL DEFAULT 0, bjjine_hs REAL DEFAULT 0);

-- Inventory documents
CREATE TABLE dbmx (db_no TEXT DEFAULT '', db_date TEXT, ykfcode INTEGER DEFAULT 0, xkfcode INTEGER DEFAULT 0,
  pjcode TEXT DEFAULT '', parea TEXT DEFAULT '', pjname TEXT DEFAULT '', chexi TEXT DEFAULT '',
  chexing TEXT DEFAULT '', units TEXT DEFAULT '', hplace TEXT DEFAULT '', rk_no TEXT DEFAULT '',
  dbqty REAL DEFAULT 0, dbdj REAL DEFAULT 0, dbjine REAL DEFAULT 0, dbjg REAL DEFAULT 0,
  dbhj REAL DEFAULT 0, xsprice REAL DEFAULT 0, pfprice REAL DEFAULT 0, llprice REAL DEFAULT 0,
  dlprice REAL DEFAULT 0, dbremark TEXT DEFAULT '', czy TEXT DEFAULT '', bj INTEGER DEFAULT 0);
CREATE TABLE kcxz (xz_no TEXT DEFAULT '', xz_date TEXT, kfcode INTEGER DEFAULT 0, pjcode TEXT DEFAULT '',
  parea TEXT DEFAULT '', pjname TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '',
  xzq_qty REAL DEFAULT 0, xzh_qty REAL DEFAULT 0, remark TEXT DEFAULT '');

-- Repair documents
CREATE TABLE wx_receive (wx_no TEXT DEFAULT '', wx_date TEXT, cpcode TEXT DEFAULT '', vincode TEXT DEFAULT '',
  fdjcode TEXT DEFAULT '', wxcolor TEXT DEFAULT '', model TEXT DEFAULT '', pinpai TEXT DEFAULT '',
  khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', kaddress TEXT DEFAULT '', kpostalcode TEXT DEFAULT '',
  lxr1 TEXT DEFAULT '', lxphone1 TEXT DEFAULT '', sclc INTEGER DEFAULT 0, bclc TEXT DEFAULT '',
  yxyl TEXT DEFAULT '', motorman TEXT DEFAULT '', papercode TEXT DEFAULT '', flmc TEXT DEFAULT '',
  ywflmc TEXT DEFAULT '', sfbzmc TEXT DEFAULT '', gsfl REAL DEFAULT 0, recname TEXT DEFAULT '',
  ywname TEXT DEFAULT '', hy_no TEXT DEFAULT '', gzbj INTEGER DEFAULT 0, hfbj INTEGER DEFAULT 0,
  wxzt TEXT DEFAULT '', wxjd TEXT DEFAULT '', gsdm TEXT DEFAULT '');
CREATE TABLE wx_xmtab (wx_no TEXT DEFAULT '', xmdm TEXT DEFAULT '', xmmc TEXT DEFAULT '',
  man_haur REAL DEFAULT 0, gsfl REAL DEFAULT 0, wxgsjine REAL DEFAULT 0, wx_man TEXT DEFAULT '',
  wxmancode TEXT DEFAULT '', wxpg_date TEXT, wxwg_date TEXT, dxwxjd TEXT DEFAULT '',
  wxremark TEXT DEFAULT '');
CREATE TABLE wx_pjmx (wx_no TEXT DEFAULT '', pjcode TEXT DEFAULT '', parea TEXT DEFAULT '',
  pjname TEXT DEFAULT '', units TEXT DEFAULT '', chexi TEXT DEFAULT '', chexing TEXT DEFAULT '',
  sl REAL DEFAULT 0, wxpjdj REAL DEFAULT 0, wxpjcbe REAL DEFAULT 0, wxpjjine REAL DEFAULT 0,
  zt TEXT DEFAULT '', wxpjcb REAL DEFAULT 0);
CREATE TABLE wx_expense (wx_no TEXT DEFAULT '', gsf REAL DEFAULT 0, llf REAL DEFAULT 0, wjgf REAL DEFAULT 0,
  qtfy REAL DEFAULT 0, she REAL DEFAULT 0, sum_jine REAL DEFAULT 0, yhjine REAL DEFAULT 0,
  sjjine REAL DEFAULT 0, shl REAL DEFAULT 0, cbe REAL DEFAULT 0, yhyy TEXT DEFAULT '',
  jszt TEXT DEFAULT '', js_date TEXT);
CREATE TABLE wx_sygl (sy_no TEXT DEFAULT '', wx_no TEXT DEFAULT '', cpcode TEXT DEFAULT '',
  khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', khjbr TEXT DEFAULT '', fplx TEXT DEFAULT '',
  jsfs TEXT DEFAULT '', sy_date TEXT, khysk REAL DEFAULT 0, khssk REAL DEFAULT 0, khqk REAL DEFAULT 0,
  czy TEXT DEFAULT '', yhfbj INTEGER, ygzbj INTEGER);
CREATE TABLE wx_del (wx_no TEXT DEFAULT '', xmdm TEXT DEFAULT '', xmmc TEXT DEFAULT '', del_date TEXT,
  czy TEXT DEFAULT '');
CREATE TABLE c_modi (mvin TEXT DEFAULT '', wx_no TEXT DEFAULT '');

-- Customer care
CREATE TABLE useryy (yy_no TEXT DEFAULT '', yy_date TEXT DEFAULT '', khmc TEXT DEFAULT '',
  lxr1 TEXT DEFAULT '', lxphone1 TEXT DEFAULT '', cpcode TEXT DEFAULT '', khcode TEXT DEFAULT '',
  hf_no TEXT DEFAULT '', yynr TEXT DEFAULT '', model TEXT DEFAULT '', wx_no TEXT DEFAULT '',
  yyr TEXT DEFAULT '', dz_date TEXT, yybj INTEGER DEFAULT 0);
CREATE TABLE ureturn (hf_no TEXT DEFAULT '', wx_no TEXT DEFAULT '', cpcode TEXT DEFAULT '',
  model TEXT DEFAULT '', khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', lxr1 TEXT DEFAULT '',
  lxphone1 TEXT DEFAULT '', hfr TEXT DEFAULT '', khyj TEXT DEFAULT '', hfnr TEXT DEFAULT '',
  hfjg TEXT DEFAULT '', recname TEXT DEFAULT '', myd TEXT DEFAULT '', vincode TEXT DEFAULT '',
  fdjcode TEXT DEFAULT '', yy_no TEXT DEFAULT '', hf_date TEXT, wx_date TEXT, js_date TEXT,
  sjjine REAL DEFAULT 0, hfbj INTEGER DEFAULT 0);
CREATE TABLE userts (ts_no TEXT DEFAULT '', cpcode TEXT DEFAULT '', model TEXT DEFAULT '',
  vincode TEXT DEFAULT '', fdjcode TEXT DEFAULT '', khcode TEXT DEFAULT '', khmc TEXT DEFAULT '',
  lxr1 TEXT DEFAULT '', lxphone1 TEXT DEFAULT '', wx_no TEXT DEFAULT '', tsnr TEXT DEFAULT '',
  tscl TEXT DEFAULT '', tsremark TEXT DEFAULT '', ts_date TEXT, wx_date TEXT, js_date TEXT,
  cl_date TEXT, sjjine REAL DEFAULT 0, tsbj INTEGER DEFAULT 0);

-- Stock and balances
CREATE TABLE pjkctabx (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '', kfcode INTEGER DEFAULT 0,
  qty REAL DEFAULT 0, costprice REAL DEFAULT 0, rk_no TEXT DEFAULT '', xsprice REAL DEFAULT 0,
  pfprice REAL DEFAULT 0, llprice REAL DEFAULT 0, dlprice REAL DEFAULT 0);
CREATE TABLE cw_yskmx (ys_no TEXT DEFAULT '', khcode TEXT DEFAULT '', khmc TEXT DEFAULT '', qk_date TEXT,
  qkjine REAL DEFAULT 0, yjjine REAL DEFAULT 0, jk_date TEXT, jqbj INTEGER DEFAULT 0, ysremark TEXT DEFAULT '');
CREATE TABLE cw_yfkmx (yf_no TEXT DEFAULT '', gcode TEXT DEFAULT '', gname TEXT DEFAULT '', qk_date TEXT,
  qkjine REAL DEFAULT 0, yjjine REAL DEFAULT 0, jk_date TEXT, jqbj INTEGER DEFAULT 0, yfremark TEXT DEFAULT '');

-- Membership card and vehicles in stock
CREATE TABLE hykjl (hy_no TEXT DEFAULT '', hykje REAL DEFAULT 0, hylje REAL DEFAULT 0,
  hyljjf INTEGER DEFAULT 0, hyye REAL DEFAULT 0);
CREATE TABLE hyxfmx (hy_no TEXT DEFAULT '', ck_no TEXT DEFAULT '', sk_date TEXT, kje REAL DEFAULT 0,
  bcxfe REAL DEFAULT 0, bcjf INTEGER DEFAULT 0, zfe REAL DEFAULT 0, flmc TEXT DEFAULT '',
  xfdd TEXT DEFAULT '', bz TEXT DEFAULT '', czy TEXT DEFAULT '');
CREATE TABLE c_kctab (kvin TEXT DEFAULT '', ksl INTEGER DEFAULT 0, kjj REAL DEFAULT 0,
  kxsprice REAL DEFAULT 0, modi_jg REAL DEFAULT 0, kgzbj INTEGER DEFAULT 0);

-- Part-code satellite tables (only the part key is used)
CREATE TABLE cr_kmx (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '');
CREATE TABLE pj_kredr (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '');
CREATE TABLE pjll_qty (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '');
CREATE TABLE pjxs_qty (pjcode TEXT DEFAULT '', parea TEXT DEFAULT '');

-- Indexes: document numbers, part keys, stock lookups
CREATE INDEX ix_rkmxsum_no ON rkmxsum(rk_no);
CREATE INDEX ix_rkmx_no ON rkmx(rk_no);
CREATE INDEX ix_stockordermx_no ON stockordermx(cg_no);
CREATE INDEX ix_stockorder_no ON stockorder(cg_no);
CREATE INDEX ix_pjxsmxsum_no ON pjxsmxsum(xs_no);
CREATE INDEX ix_pjxsmx_no ON pjxsmx(xs_no);
CREATE INDEX ix_pjllmxsum_no ON pjllmxsum(ll_no);
CREATE INDEX ix_pjllmxsum_wx ON pjllmxsum(wx_no);
CREATE INDEX ix_pjllmx_no ON pjllmx(ll_no);
CREATE INDEX ix_bjmxsum_no ON bjmxsum(bj_no);
CREATE INDEX ix_bjmx_no ON bjmx(bj_no);
CREATE INDEX ix_dbmx_no ON dbmx(db_no);
CREATE INDEX ix_kcxz_no ON kcxz(xz_no);
CREATE INDEX ix_wx_receive_no ON wx_receive(wx_no);
CREATE INDEX ix_wx_receive_cp ON wx_receive(cpcode);
CREATE INDEX ix_wx_xmtab_no ON wx_xmtab(wx_no);
CREATE INDEX ix_wx_pjmx_no ON wx_pjmx(wx_no);
CREATE INDEX ix_wx_expense_no ON wx_expense(wx_no);
CREATE INDEX ix_wx_sygl_no ON wx_sygl(sy_no);
CREATE INDEX ix_wx_sygl_wx ON wx_sygl(wx_no);
CREATE INDEX ix_useryy_no ON useryy(yy_no);
CREATE INDEX ix_ureturn_no ON ureturn(hf_no);
CREATE INDEX ix_userts_no ON userts(ts_no);
CREATE INDEX ix_cw_yskmx_no ON cw_yskmx(ys_no);
CREATE INDEX ix_cw_yfkmx_no ON cw_yfkmx(yf_no);
CREATE INDEX ix_pjdata_key ON pjdata(pjcode, parea);
CREATE INDEX ix_pjkctabx_part ON pjkctabx(pjcode, parea);
CREATE INDEX ix_pjkctabx_stock ON pjkctabx(pjcode, parea, kfcode);
CREATE INDEX ix_rkmx_part ON rkmx(pjcode, parea);
CREATE INDEX ix_pjxsmx_part ON pjxsmx(pjcode, parea);
CREATE INDEX ix_pjllmx_part ON pjllmx(pjcode, parea);
CREATE INDEX ix_khinfo_code ON khinfo(khcode);
CREATE INDEX ix_carinfo_cp ON carinfo(cpcode);
CREATE INDEX ix_carinfo_kh ON carinfo(khcode);
CREATE INDEX ix_gysinfo_code ON gysinfo(gcode);
CREATE INDEX ix_czy_qx_xh ON czy_qx(xh);
