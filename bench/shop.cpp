/*
 * Builds the benchmark's shop, either a SQLite file or a PostgreSQL database, and fills it with
 * generated documents sized by ShopSize. Every table is filled by one insert…select over a
 * temporary bench_seq table of numbers 1..n. SQL expressions turn the row number i into codes,
 * names, amounts and days, with Filler supplying the shared constants as parameters. buildShop
 * reuses a finished shop (one marked by bench_shop) or builds a new one, then reads back the
 * stored first day and adds fills introduced later. Indexes come from schema::upgrade after the
 * bulk load.
 */
#include "shop.h"

#include "data/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

// Multiplies each count of a default ShopSize by factor, truncating, but never goes below 10 rows.
// For example, a count of 5000 with factor 0.001 gives 5, which is raised to 10.
ShopSize ShopSize::scaled(double factor) {
    ShopSize s;
    for (int* n : {&s.customers, &s.vehicles, &s.suppliers, &s.parts, &s.sales, &s.saleLines, &s.repairOrders,
                   &s.requisitions, &s.requisitionLines, &s.stockIns, &s.stockInLines, &s.cards, &s.cardMovements,
                   &s.followUps, &s.appointments, &s.complaints})
        *n = std::max(10, int(*n * factor));
    return s;
}

namespace {

// Characters the generated names are made of; a name is three of them picked
// by the row number, so names repeat as real ones do and a fragment matches
// some rows, not all.
const QString namePool =
    QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕苏"
                   "卢蒋蔡贾丁魏薛叶阎余潘杜戴夏钟汽车修配件行公司贸易服务中心城东南西北京沪广深");
const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTWXYZ");

// Expressions over the sequence column i: three characters of a pool picked
// by multiples of the row number.
QString pick(const QString& pool, int a, int b, int c) {
    // Example: pick("pool", 7, 13, 31) gives
    // substr(:pool,1+(i*7)%:pooln,1)||substr(:pool,1+(i*13)%:pooln,1)||substr(:pool,1+(i*31)%:pooln,1).
    // The modulo keeps each position within 1..pooln.
    QString out;
    for (int k : {a, b, c}) {
        if (!out.isEmpty())
            out += QStringLiteral("||");
        out += QStringLiteral("substr(:") + pool + QStringLiteral(",1+(i*") + QString::number(k) +
               QStringLiteral(")%:") + pool + QStringLiteral("n,1)");
    }
    return out;
}
// Callers pass different multiplier triples so that two name columns of the same row differ from
// each other.
QString name(int a = 7, int b = 13, int c = 31) { return pick(QStringLiteral("pool"), a, b, c); }
QString mnemonic(int a = 7, int b = 13, int c = 31) { return pick(QStringLiteral("letters"), a, b, c); }
// A code: the prefix and a fixed-width number (100000000 + the expression).
QString code(const char* prefix, const QString& number) {
    // Example: code("KH", "i") gives 'KH'||(100000000+i), so row 42 becomes KH100000042. Codes
    // made in different tables from the same number therefore match.
    return QStringLiteral("'") + QLatin1String(prefix) + QStringLiteral("'||(100000000+") + number + QLatin1Char(')');
}
// Part number k of the catalogue and its origin.
QString partCode(const QString& k) { return QStringLiteral("'P'||(10000000+") + k + QLatin1Char(')'); }
// Every third part number gets the first origin text and the rest get the second. Because the
// expression depends only on k, pjdata and the document lines agree on (pjcode, parea) for the
// same part.
QString partOrigin(const QString& k) {
    return QStringLiteral("case when (") + k + QStringLiteral(")%3=0 then '进口' else '国产' end");
}
// The part columns of a document line (pjcode,parea,pjname,chexi,chexing,units)
// for part number k.
QString lineOfPart(const QString& k) {
    return partCode(k) + "," + partOrigin(k) + "," + name(11, 17, 29) + "," + name(3, 5, 7) + "," + name(13, 19, 23) +
           ",'个'";
}

// Runs the fill statements of one shop. It holds the database and the shop whose days and sizes
// become the parameters any fill may use.
class Filler {
public:
    Filler(Database& db, const Shop& shop) : m_db(db), m_shop(shop) {}

    // A day of the documents' span, spread by the expression, with a time.
    QString day(const QString& spread) const {
        // Maps the spread expression into the shop's days and adds a fixed time. For example, with
        // :days 730 and spread i, row 731 gets offset 1, the second day. SQLite uses a '+n days'
        // modifier and PostgreSQL uses date arithmetic; both give 'YYYY-MM-DD 10:30:00'.
        const QString offset = QStringLiteral("((") + spread + QStringLiteral(")%:days)");
        if (m_db.engine() == Engine::SQLite)
            return QStringLiteral("date(:first,'+'||%1||' days')||' 10:30:00'").arg(offset);
        return QStringLiteral("to_char(cast(:first as date)+%1,'YYYY-MM-DD')||' 10:30:00'").arg(offset);
    }

    void fill(const char* table, const char* columns, const QString& values, int rows) {
        QElapsedTimer t;
        t.start();
        // Every row comes from bench_seq, so a table gets rows rows only if bench_seq holds at
        // least that many numbers.
        const QString sql = QStringLiteral("insert into %1(%2) select %3 from bench_seq where i<=:rows")
                                .arg(QLatin1String(table), QLatin1String(columns), values);
        SqlParams params{{QStringLiteral("rows"), rows}};
        // A constant is passed only when ':' plus its key occurs in the text. This is a prefix
        // match, so ':pooln' also passes pool.
        for (const auto& [key, value] : constants().asKeyValueRange())
            if (sql.contains(QLatin1Char(':') + key))
                params.insert(key, value);
        m_db.exec(sql, params);
        std::fprintf(stderr, "  %-10s %9d rows  %6.1f s\n", table, rows, double(t.elapsed()) / 1000);
    }

    QString firstDayText() const { return m_shop.firstDay.toString(Qt::ISODate); }

private:
    SqlParams constants() const {
        const ShopSize& s = m_shop.size;
        return {{QStringLiteral("pool"), namePool},
                {QStringLiteral("pooln"), int(namePool.size())},
                {QStringLiteral("letters"), letters},
                {QStringLiteral("lettersn"), int(letters.size())},
                {QStringLiteral("days"), int(m_shop.firstDay.daysTo(m_shop.lastDay)) + 1},
                {QStringLiteral("first"), m_shop.firstDay.toString(Qt::ISODate)},
                {QStringLiteral("customers"), s.customers},
                {QStringLiteral("parts"), s.parts},
                {QStringLiteral("sales"), s.sales},
                {QStringLiteral("orders"), s.repairOrders},
                {QStringLiteral("requisitions"), s.requisitions},
                {QStringLiteral("stockins"), s.stockIns},
                {QStringLiteral("suppliers"), s.suppliers},
                {QStringLiteral("cards"), s.cards}};
    }
    // These are references, so a Filler must not outlive the database or shop it was built with.
    Database& m_db;
    const Shop& m_shop;
};

// What the repair orders cost and who worked on them: one charge row per
// order (three in four settled on the order's day, the rest open) and two
// item lines each, so the mechanics', category and cost-check reports find
// rows. Needs bench_seq.
void fillRepairCosts(Database&, Filler& f, const ShopSize& s) {
    // One charge row per order: row i is order i. Row i's sum_jine and sjjine equal gsf+llf; for
    // i=5 that is 100+40=140. Rows with i%4=0 stay open, the same orders that wx_receive leaves
    // unsettled.
    f.fill("wx_expense", "wx_no,gsf,llf,wjgf,qtfy,she,sum_jine,yhjine,sjjine,shl,cbe,yhyy,jszt,js_date",
           code("WX0", QStringLiteral("i")) +
               ",(i%40)*10+50,(i%300)*4+20,0,0,0,(i%40)*10+(i%300)*4+70,0,(i%40)*10+(i%300)*4+70,0,(i%300)*3+15,'',"
               "case when i%4=0 then '未结' else '已结' end," +
               f.day("i"),
           s.repairOrders);
    f.fill("wx_xmtab", "wx_no,xmdm,xmmc,man_haur,gsfl,wxgsjine,wx_man,wxmancode,wxpg_date,wxwg_date",
           code("WX0", QStringLiteral("((i-1)%:orders+1)")) + ",'XM'||(i%200)," + name(11, 13, 17) +
               "||'保养',1+i%3,0,(1+i%3)*40," + name(5, 9, 13) + ",''||(i%50)," + f.day("i") + "," + f.day("i"),
           2 * s.repairOrders);
}

// Membership cards and their movements: every card opens with a top-up and
// is topped up again every fourth round; the other rounds are charges of
// repair orders paid wholly from the card, a point per 10. The rounds fall
// in order over the shop's days. The cards are made from their movements:
// balance, consumption and points are what the movements add up to, so the
// card summary closes on the stored balance. Needs bench_seq.
void fillCards(Database& db, Filler& f, const ShopSize& s) {
    // Movements go through the cards in rounds of :cards rows, with round r=(i-1)/cards. Rounds 0,
    // 4, 8 and so on are top-ups. With 100 cards, movement 250 is round 2 (a charge) and movement
    // 450 is round 4 (a top-up).
    const QString topUp = QStringLiteral("((i-1)/:cards)%4=0");
    const QString charge = QStringLiteral("50+(i%300)");
    auto either = [&](const QString& ifTopUp, const QString& ifCharge) {
        return QStringLiteral("case when %1 then %2 else %3 end").arg(topUp, ifTopUp, ifCharge);
    };
    // The card number is 100000+((i-1)%cards+1). A top-up stores a negative kje, the amount in
    // zfe, and no consumption or points. A charge stores kje=bcxfe=charge and bcjf=charge/10 with
    // integer division, so 137 gives 13 points. Round r is dated from offset 73r onward.
    f.fill("hyxfmx", "hy_no,ck_no,sk_date,kje,bcxfe,bcjf,zfe,flmc,xfdd,bz,czy",
           "''||(100000+((i-1)%:cards+1))," + either("'CZ'||i", code("WX0", QStringLiteral("((i*7)%:orders+1)"))) +
               "," + f.day("((i-1)/:cards)*73+(i%73)") + "," + either("-(1000+(i%6)*100)", charge) + "," +
               either("0", charge) + "," + either("0", "(" + charge + ")/10") + "," + either("1000+(i%6)*100", "0") +
               "," + either("'充值'", "'保养'") + ",'','','管理员'",
           s.cardMovements);
    // Aggregates the movements per card: -sum(kje) is top-ups minus charges, and consumption and
    // points are the sums over charges. A card with a top-up of 1000 and charges of 120 and 80
    // gets 800, 200 and 12+8=20. n recovers the card number, which picks the customer and class.
    // The constants are passed here by hand because this is not a Filler fill.
    db.exec(QStringLiteral("insert into hykjl(hy_no,hykje,hylje,hyljjf,hyye,khcode,hylx,fk_date,hybj) "
                           "select hy_no,-sum(kje),sum(bcxfe),sum(bcjf),0,") +
                code("KH", QStringLiteral("((n*7)%:customers+1)")) +
                QStringLiteral(",case when n%3=0 then '金卡' when n%3=1 then '银卡' else '普通卡' end,:first,"
                               "case when n%50=0 then 1 else 0 end from (select hy_no,kje,bcxfe,bcjf,"
                               "cast(hy_no as integer)-100000 as n from hyxfmx) m group by hy_no,n"),
            {{QStringLiteral("customers"), s.customers}, {QStringLiteral("first"), f.firstDayText()}});
}

// Customer care around the settled orders: the follow-ups of two in four
// orders (one in ten dissatisfied), appointments of vehicles that come back,
// and complaints, one in three still open. Needs bench_seq.
void fillCare(Filler& f, const ShopSize& s) {
    // For i=1..4 this gives orders 2, 3, 6 and 7, that is, numbers 2 or 3 modulo 4. Those are
    // exactly the settled orders that wx_receive does not mark as waiting for a follow-up (it
    // marks those 1 modulo 4).
    const QString order = QStringLiteral("((4*((i-1)/2)+1+(i-1)%2)%:orders+1)");
    f.fill("ureturn",
           "hf_no,hf_date,wx_no,cpcode,model,khcode,khmc,lxr1,lxphone1,hfr,khyj,hfnr,hfjg,wx_date,js_date,sjjine,"
           "recname,myd,vincode,fdjcode,yy_no,hfbj",
           code("HF0", QStringLiteral("i")) + "," + f.day(order + "+3") + "," + code("WX0", order) +
               ",'京A'||(100000+" + order + ")," + name(11, 13, 17) + "," +
               code("KH", QStringLiteral("((i*7)%:customers+1)")) + "," + name() + "," + name(3, 5, 7) +
               ",'139'||(10000000+i)," + name(5, 9, 13) + ",'','服务满意','已回访'," + f.day(order) + "," +
               f.day(order) + ",(i%40)*10+(i%300)*4+70," + name(5, 9, 13) +
               ",case when i%10=0 then '不满意' else '满意' end,'LV'||(10000000+i),'','',0",
           s.followUps);
    // The plate is built from the order number as in wx_receive, so each appointment names a
    // vehicle that has already had an order.
    const QString vehicle = QStringLiteral("((i*9)%:orders+1)");
    f.fill("useryy", "yy_no,yy_date,khmc,lxr1,lxphone1,cpcode,khcode,hf_no,yynr,model,wx_no,yyr,dz_date,yybj",
           code("YY0", QStringLiteral("i")) + "," + f.day("i*7") + "," + name() + "," + name(3, 5, 7) +
               ",'139'||(20000000+i),'京A'||(100000+" + vehicle + ")," +
               code("KH", QStringLiteral("((i*7)%:customers+1)")) + ",'','预约保养'," + name(11, 13, 17) + ",''," +
               name(5, 9, 13) + ",substr(" + f.day("i*7+3") + ",1,10),1",
           s.appointments);
    // Rows with i%3=0 get no handling text, no cl_date and tsbj 1; these are the open complaints.
    const QString complained = QStringLiteral("((i*13)%:orders+1)");
    f.fill("userts",
           "ts_no,cpcode,model,vincode,fdjcode,khcode,khmc,lxr1,lxphone1,wx_no,tsnr,tscl,tsremark,ts_date,wx_date,"
           "js_date,cl_date,sjjine,tsbj",
           code("TS0", QStringLiteral("i")) + ",'京A'||(100000+" + complained + ")," + name(11, 13, 17) +
               ",'LV'||(10000000+i),''," + code("KH", QStringLiteral("((i*7)%:customers+1)")) + "," + name() + "," +
               name(3, 5, 7) + ",'139'||(30000000+i)," + code("WX0", complained) +
               ",'服务态度',case when i%3=0 then '' else '已电话致歉' end,''," + f.day("i*11") + "," +
               f.day(complained) + "," + f.day(complained) + ",case when i%3=0 then null else " + f.day("i*11+1") +
               " end,100+(i%50)*10,case when i%3=0 then 1 else 0 end",
           s.complaints);
}

// Cards run before care, and both belong to one LaterFill entry keyed on hykjl.
void fillCardsAndCare(Database& db, Filler& f, const ShopSize& s) {
    fillCards(db, f, s);
    fillCare(f, s);
}

void fillShop(Database& db, const Shop& shop) {
    const ShopSize& s = shop.size;
    // bench_seq holds 1..largest, the maximum of the counts listed here, and a fill asking for
    // more rows gets only as many as it holds. For example, with 20000 sale lines and 8000 orders
    // it holds 1..20000, which covers the 16000 item lines.
    const int largest = std::max(
        {s.customers, s.saleLines, s.vehicles, s.parts, s.requisitionLines, s.stockInLines, 2 * s.repairOrders});
    db.exec(QStringLiteral("create table bench_seq(i integer)"));
    // The recursive CTE counts up to :n inside the database on both engines.
    db.exec(QStringLiteral("insert into bench_seq(i) with recursive n(i) as (select 1 union all select i+1 from n "
                           "where i<:n) select i from n"),
            {{QStringLiteral("n"), largest}});
    Filler f(db, shop);
    // Multiplying by 7 before the modulo scatters references: row i points to customer (7i mod
    // customers)+1. With 1000 customers, row 200 points to customer 401.
    const QString customer = QStringLiteral("((i*7)%:customers+1)");
    const QString part = QStringLiteral("((i*7)%:parts+1)");
    f.fill("khinfo",
           "khcode,khmc,khpinyin,kaddress,kpostalcode,lxr1,lxphone1,handset1,qqcode,email,khbank,taxcode,huiy,"
           "register_date,khremark,khysk",
           code("KH", QStringLiteral("i")) + "," + name() + "||i," + mnemonic() + "," + name(3, 5, 11) +
               "||'路'||(i%999)||'号'," + "100000+(i*37)%900000," + name(17, 19, 23) +
               ",'0'||(10000000+(i*101)%90000000),'139'||(10000000+i)," + "10000+i,'c'||i||'@example.com'," +
               name(29, 37, 41) + "||'银行',''||(i*97),'否'," + f.day("i") + ",'',0",
           s.customers);
    f.fill("carinfo", "cpcode,khcode,vincode,fdjcode,pinpai,model,wxcolor,cc_date,mileage",
           "'京A'||(100000+i)," + code("KH", customer) + ",'LV'||(10000000+i),'E'||(1000000+i)," + name(3, 7, 9) + "," +
               name(11, 13, 17) + ",'白'," + f.day("i*3") + ",(i*131)%200000",
           s.vehicles);
    f.fill("gysinfo", "gcode,gname,gpinyin,glxr,glxphone,gysyfk",
           "'G'||i," + name() + "||'汽配'||i," + mnemonic() + "," + name(3, 5, 7) + ",'0'||(20000000+i),0",
           s.suppliers);
    f.fill("employee", "rycode,ryname,dept", "i," + name(5, 9, 13) + ",'维修部'", 50);
    f.fill("pjdata", "pjcode,parea,pjname,pjnamepy,chexi,chexing,units,useys,wdprice,costprice",
           partCode(QStringLiteral("i")) + "," + partOrigin(QStringLiteral("i")) + "," + name(11, 17, 29) + "," +
               mnemonic(11, 17, 29) + "," + name(3, 5, 7) + "," + name(13, 19, 23) +
               ",'个','是',(i%1000)+0.5,(i%700)+0.25",
           s.parts);
    // Puts one stock row per part in warehouse 1, quantity 10, taken from the pjdata just filled.
    // The transfers below name 'RK_OLD' as their stock-in.
    db.exec(QStringLiteral("insert into pjkctabx(pjcode,parea,kfcode,qty,costprice,rk_no,xsprice,pfprice,llprice,"
                           "dlprice) select pjcode,parea,1,10,costprice,'RK_OLD',wdprice,wdprice,wdprice,wdprice "
                           "from pjdata"));
    f.fill("pjxsmxsum", "xs_no,xs_date,khcode,khmc,lxr1,fplx,shl,she,xsdjine,xsdjine_hs,xscbe,jbr,czy,xsremark",
           code("XS0", QStringLiteral("i")) + "," + f.day("i") + "," + code("KH", customer) + "," + name() + "," +
               name(3, 5, 7) + ",'普通发票',0,0,(i%500)*5+10,(i%500)*5+10,(i%500)*3," + name(5, 9, 13) + ",'管理员',''",
           s.sales);
    // Line i belongs to sale ((i-1)%sales)+1, and xsjine is quantity times price. For i=5 that is
    // 3 × 5.5 = 16.5.
    f.fill("pjxsmx", "xs_no,pjcode,parea,pjname,chexi,chexing,units,kfcode,xsqty,xsprice,xsjine,costprice",
           code("XS0", QStringLiteral("((i-1)%:sales+1)")) + "," + lineOfPart(part) +
               ",1,1+i%3,(i%1000)+0.5,(1+i%3)*((i%1000)+0.5),(i%700)+0.25",
           s.saleLines);
    // Three in four orders settled, one in three of those waiting for its
    // follow-up (the others are followed up, see fillCardsAndCare).
    f.fill("wx_receive", "wx_no,wx_date,cpcode,khcode,khmc,lxr1,lxphone1,model,pinpai,sclc,bclc,recname,wxzt,wxjd,hfbj",
           code("WX0", QStringLiteral("i")) + "," + f.day("i") + ",'京A'||(100000+i)," + code("KH", customer) + "," +
               name() + "," + name(3, 5, 7) + ",'139'||(10000000+i)," + name(11, 13, 17) + "," + name(3, 7, 9) +
               ",(i*131)%200000,''||((i*131)%200000)," + name(5, 9, 13) +
               ",case when i%4=0 then '在修' else '已结算' end,case when i%4=0 then '在修' else '已结' end,"
               "case when i%4=1 then 1 else 0 end",
           s.repairOrders);
    // Requisition i is attached to order ((i-1)%orders)+1, so with more requisitions than orders
    // some orders get several.
    f.fill("pjllmxsum", "ll_no,ll_date,wx_no,cpcode,khcode,khmc,jbr,czy,lldjine,llremark",
           code("LL0", QStringLiteral("i")) + "," + f.day("i") + "," +
               code("WX0", QStringLiteral("((i-1)%:orders+1)")) + ",'京A'||(100000+i)," + code("KH", customer) + "," +
               name() + "," + name(5, 9, 13) + ",'管理员',(i%300)*4+20,''",
           s.requisitions);
    f.fill("pjllmx", "ll_no,pjcode,parea,pjname,chexi,chexing,units,kfcode,llqty,llprice,lljine,costprice",
           code("LL0", QStringLiteral("((i-1)%:requisitions+1)")) + "," + lineOfPart(part) +
               ",1,1+i%2,(i%1000)+0.5,(1+i%2)*((i%1000)+0.5),(i%700)+0.25",
           s.requisitionLines);
    // The supplier is 'G'||(1+i%suppliers), which stays within G1..G<suppliers>, the codes gysinfo
    // was given.
    f.fill("rkmxsum", "rk_no,rk_date,kfcode,gcode,gname,fplb,shl,hjjine,she,hjjine_hs,czy,rkjd,yfbj",
           code("RK0", QStringLiteral("i")) + "," + f.day("i") + ",1,'G'||(1+(i%:suppliers))," + name() +
               ",'普通发票',0,(i%900)*10,0,(i%900)*10,'管理员',0,0",
           s.stockIns);
    f.fill("rkmx", "rk_no,pjcode,parea,pjname,chexi,chexing,units,rkqty,rkdj,rkjine,xsprice,pfprice,llprice,dlprice",
           code("RK0", QStringLiteral("((i-1)%:stockins+1)")) + "," + lineOfPart(part) +
               ",1+i%5,(i%700)+0.25,(1+i%5)*((i%700)+0.25),(i%1000)+0.5,(i%1000)+0.5,(i%1000)+0.5,(i%1000)+0.5",
           s.stockInLines);
    // Purchase orders: one for each stock-in, three lines each, known suppliers.
    f.fill("stockordermx", "cg_no,cg_date,gcode,gname,glxr,glxphone,cgdhj,cg_name,czy,cgremark",
           code("CG0", QStringLiteral("i")) + "," + f.day("i") + ",'G'||(1+(i%:suppliers))," + name() + "||'汽配'," +
               name(3, 5, 7) + ",'0'||(20000000+i),(i%900)*10," + name(5, 9, 13) + ",'管理员',''",
           s.stockIns);
    // Three times as many rows as stock-ins, with row i under purchase order ((i-1)%stockins)+1,
    // gives three lines per order.
    f.fill("stockorder", "cg_no,pjcode,parea,pjname,chexi,chexing,units,pinpai,mbzsl,cgqty,cgdj,cgjine",
           code("CG0", QStringLiteral("((i-1)%:stockins+1)")) + "," + lineOfPart(part) +
               ",'',1,1+i%5,(i%700)+0.25,(1+i%5)*((i%700)+0.25)",
           s.stockIns * 3);
    // Transfers from the first warehouse to a second, five lines a document,
    // one document in ten still pending; corrections of stock rows.
    db.exec(QStringLiteral("insert into depot(kfcode,kfname) select 2,'二号库' where not exists "
                           "(select 1 from depot where kfcode=2)"));
    // Five consecutive rows share a document: i=1..5 give document 1 and i=6..10 give document 2.
    // Lines of one document share its day, and every tenth document gets bj 1.
    const QString transfer = QStringLiteral("((i-1)/5+1)");
    f.fill("dbmx",
           "db_no,db_date,ykfcode,xkfcode,pjcode,parea,pjname,chexi,chexing,units,rk_no,dbqty,dbdj,dbjine,dbjg,dbhj,"
           "xsprice,pfprice,llprice,dlprice,dbremark,czy,bj",
           code("DB0", transfer) + "," + f.day(transfer) + ",1,2," + lineOfPart(part) +
               ",'RK_OLD',1+i%3,(i%700)+0.25,(1+i%3)*((i%700)+0.25),(i%700)+0.25,(1+i%3)*((i%700)+0.25),"
               "(i%1000)+0.5,(i%1000)+0.5,(i%1000)+0.5,(i%1000)+0.5,'','管理员',case when " +
               transfer + "%10=0 then 1 else 0 end",
           s.stockInLines / 2);
    // The quantity after the count is 9, 10 or 11 against 10 before, so a correction may lower,
    // keep or raise the stock.
    f.fill("kcxz", "xz_no,xz_date,kfcode,pjcode,parea,pjname,chexi,chexing,xzq_qty,xzh_qty,remark",
           "''||(20240101000000+i)," + f.day("i*3") + ",1," + partCode(part) + "," + partOrigin(part) + "," +
               name(11, 17, 29) + "," + name(3, 5, 7) + "," + name(13, 19, 23) + ",10,9+i%3,'盘点'",
           std::max(10, s.parts / 10));
    db.exec(QStringLiteral("insert into fplbxx(fplb,shl) select '增值税票',0.13 where not exists "
                           "(select 1 from fplbxx where fplb='增值税票')"));
    // Runs while bench_seq still exists, since this fill reads it too.
    fillRepairCosts(db, f, s);
    db.exec(QStringLiteral("drop table bench_seq"));
}

// The fills added after shops were first kept, each known by its first
// table being empty: a kept shop gets what it lacks at its next use. The
// cards need the columns the upgrade adds to hykjl, so a new shop gets them
// here too, after its first upgrade.
struct LaterFill {
    const char* table;
    const char* what;
    // Takes a Filler whose bench_seq covers the fill's row counts.
    void (*fill)(Database& db, Filler& f, const ShopSize& s);
    void (*before)(Database& db);  // brings older rows in line first, or nothing
};

// Orders of shops kept before the follow-ups: the states the program knows,
// and one settled order in three waiting for its follow-up.
void orderStatesForCare(Database& db) {
    // Only rows in the two older states change. substr(wx_no,4) is the number after 'WX0', so
    // WX0100000005 gives 100000005. That is 1 modulo 4, so the order is waiting with hfbj 1, the
    // same rule wx_receive uses for new shops.
    db.exec(QStringLiteral("update wx_receive set hfbj=case when cast(substr(wx_no,4) as integer)%4=1 then 1 else 0 "
                           "end,wxjd=case when wxjd='派工' then '在修' else '已结' end where wxjd in ('派工','结算')"));
}

// A fill runs only when its table is empty, after its before step. Each fill gets its own
// bench_seq sized for two item lines per order or the card movements, whichever is more. A freshly
// built shop already has wx_expense from fillShop, so only the cards and care run here, after
// fillAndIndex's upgrade. schema::upgrade runs once more if anything was added.
void topUpLaterFills(Database& db, const Shop& shop) {
    const LaterFill fills[] = {{"wx_expense", "the repair costs", fillRepairCosts, nullptr},
                               {"hykjl", "the cards and customer care", fillCardsAndCare, orderStatesForCare}};
    bool added = false;
    for (const LaterFill& later : fills) {
        if (db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(later.table))).toInt() > 0)
            continue;
        std::fprintf(stderr, "adding %s to the shop\n", later.what);
        if (later.before)
            later.before(db);
        db.exec(QStringLiteral("create table bench_seq(i integer)"));
        db.exec(QStringLiteral("insert into bench_seq(i) with recursive n(i) as (select 1 union all select i+1 from "
                               "n where i<:n) select i from n"),
                {{QStringLiteral("n"), std::max(2 * shop.size.repairOrders, shop.size.cardMovements)}});
        Filler f(db, shop);
        later.fill(db, f, shop.size);
        db.exec(QStringLiteral("drop table bench_seq"));
        added = true;
    }
    if (added)
        schema::upgrade(db);
}

// Prints the reason and returns false, so callers can write return fail(...).
bool fail(const QString& what) {
    std::fprintf(stderr, "cannot build the shop: %s\n", qPrintable(what));
    return false;
}

// bench_shop is created last in fillAndIndex, so its presence means filling and indexing both
// finished. A build stopped earlier is rebuilt from scratch.
bool shopComplete(Database& db) { return db.tableExists(QStringLiteral("bench_shop")); }

// An SqlError from any fill or the vacuum stops the build and reports the statement. Failures that
// upgrade returns are only printed.
bool fillAndIndex(Database& db, const Shop& shop) {
    try {
        fillShop(db, shop);
        QElapsedTimer t;
        t.start();
        const QStringList failures = schema::upgrade(db);
        std::fprintf(stderr, "  upgrade (indexes) %6.1f s%s\n", double(t.elapsed()) / 1000,
                     failures.isEmpty() ? "" : qPrintable(QStringLiteral(", failures: ") + failures.join(u"; ")));
        // The server's statistics and visibility map as a shop in use has
        // them (its background vacuum sets them some minutes after a bulk
        // load): measured straight after the load, the report screens took
        // twice as long as on the settled shop.
        if (db.engine() == Engine::PostgreSQL) {
            t.restart();
            db.exec(QStringLiteral("vacuum analyze"));
            std::fprintf(stderr, "  vacuum analyze    %6.1f s\n", double(t.elapsed()) / 1000);
        }
        // Stores the first day so that a kept shop reuses the dates its documents were generated
        // with.
        db.exec(QStringLiteral("create table bench_shop(first_day text)"));
        db.exec(QStringLiteral("insert into bench_shop(first_day) values(:d)"),
                {{QStringLiteral("d"), shop.firstDay.toString(Qt::ISODate)}});
        return true;
    } catch (const SqlError& e) {
        return fail(e.statement() + QStringLiteral(": ") + e.driverText());
    }
}

bool buildSqlite(Shop& shop) {
    QDir().mkpath(shop.folder);
    const QString path = QDir(shop.folder).filePath(QString::fromLatin1(Database::fileName));
    {
        Database db;
        if (db.open(shop.folder, QStringLiteral("bench-build")) && shopComplete(db))
            return true;
    }
    QFile::remove(path);
    QString error;
    // The file is created dated on the shop's last day at 09:00.
    if (!schema::createDatabaseFile(path, QDateTime(shop.lastDay, QTime(9, 0)), &error))
        return fail(error);
    for (const char* f : {"jdt.gif", "keloreadme.ini"})
        QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/") + QLatin1String(f),
                    QDir(shop.folder).filePath(QLatin1String(f)));
    Database db;
    if (!db.open(shop.folder, QStringLiteral("bench-build")))
        return fail(db.lastError());
    std::fprintf(stderr, "building the shop %s\n", qPrintable(path));
    return fillAndIndex(db, shop);
}

bool buildServer(Shop& shop) {
    ServerLink admin = shop.link;
    // The admin connection uses another database (PGDATABASE, or postgres) because a database
    // cannot be dropped from a session connected to it. 'with (force)' ends any other sessions on
    // it.
    admin.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    {
        Database db;
        if (db.openServer(shop.link, QStringLiteral("bench-build")) && shopComplete(db))
            return true;
    }
    {
        Database server;
        if (!server.openServer(admin, QStringLiteral("bench-admin")))
            return fail(server.lastError());
        server.exec(QStringLiteral("drop database if exists %1 with (force)").arg(shop.link.database));
        server.exec(QStringLiteral("create database %1").arg(shop.link.database));
    }
    Database db;
    QString error;
    if (!db.openServer(shop.link, QStringLiteral("bench-build")))
        return fail(db.lastError());
    if (!schema::createServerSchema(db, QDateTime(shop.lastDay, QTime(9, 0)), &error))
        return fail(error);
    std::fprintf(stderr, "building the shop in the server database %s\n", qPrintable(shop.link.database));
    return fillAndIndex(db, shop);
}

}  // namespace

// Dates start as today and 729 days before it (730 days in all). They are then replaced from
// bench_shop, so a kept shop keeps its own days, with the last day set to first + 729. The later
// fills are checked on every call.
bool buildShop(Shop& shop) {
    shop.lastDay = QDate::currentDate();
    shop.firstDay = shop.lastDay.addDays(-729);
    const bool built = shop.engine == Engine::SQLite ? buildSqlite(shop) : buildServer(shop);
    if (!built)
        return false;
    // A kept shop keeps its days.
    Database db;
    if (!openShop(shop, db, QStringLiteral("bench-days")))
        return fail(db.lastError());
    shop.firstDay =
        QDate::fromString(db.scalar(QStringLiteral("select first_day from bench_shop")).toString(), Qt::ISODate);
    shop.lastDay = shop.firstDay.addDays(729);
    try {
        topUpLaterFills(db, shop);
    } catch (const SqlError& e) {
        return fail(e.statement() + QStringLiteral(": ") + e.driverText());
    }
    return true;
}

// Connects to the shop's file or server database according to its engine.
bool openShop(const Shop& shop, Database& db, const QString& connectionName) {
    return shop.engine == Engine::SQLite ? db.open(shop.folder, connectionName)
                                         : db.openServer(shop.link, connectionName);
}
