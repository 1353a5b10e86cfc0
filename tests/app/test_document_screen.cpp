// The document screen kit on a tiny description of its own: the shared flows
// (delete a line, discard, close, complete) with their questions answered by
// id, the header bindings refilled on every reset, and the party field's
// rule that a typed name stands for exactly one party.

#include "app/document.h"
#include "app/ui/document_screen.h"
#include "app/ui/party_field.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

// The header the bindings write into. partyCode and partyName are set only by the party binding,
// never typed into directly.
struct TinyHeader {
    QString number;
    QDate date;
    QString remark;
    QString person;
    QString partyCode, partyName;
};
struct TinyLine {
    QString code;
};
// Recomputed by the screen's totals lambda as the number of lines, and shown through totalsText().
struct TinyTotals {
    int lines = 0;
};
using TinyDocument = Document<TinyHeader, TinyLine, TinyTotals>;

// Two parties share the name "重名".
const QList<Party> parties = {
    {QStringLiteral("K1"), QStringLiteral("张三"), QStringLiteral("王经理"), QStringLiteral("138"), QString()},
    {QStringLiteral("K2"), QStringLiteral("重名"), QString(), QString(), QString()},
    {QStringLiteral("K3"), QStringLiteral("重名"), QString(), QString(), QString()},
};
// What the <新增> entry's editor returns, so that row expects code K9 and contact 赵六.
const Party newParty{QStringLiteral("K9"), QStringLiteral("新客户"), QStringLiteral("赵六"), QStringLiteral("139"), {}};

// The party field's description: three listed names, plus the <新增> and <查询> command entries.
// byName succeeds only for a name exactly one party holds: 张三 gives K1, while 重名 (two parties) and
// 无此人 (none) both fail with the same message.
PartyDescription tinyParties() {
    PartyDescription d{.listName = QStringLiteral("cbkh"),
                       .contactName = QStringLiteral("edtdw"),
                       .phoneName = QStringLiteral("edtdh"),
                       .newEntry = QStringLiteral("<新增>"),
                       .findEntry = QStringLiteral("<查询>")};
    // 无此人 is listed but belongs to no party, so a name chosen from the list can still fail byName.
    d.names = [] { return QStringList{QStringLiteral("张三"), QStringLiteral("重名"), QStringLiteral("无此人")}; };
    d.create = [](QWidget*) { return std::optional<Party>(newParty); };
    // An empty optional, as a cancelled picker would return.
    d.find = [](QWidget*) { return std::optional<Party>(); };  // the picker cancelled
    d.byName = [](const QString& name) {
        QList<Party> found;
        for (const Party& p : parties)
            if (p.name == name)
                found << p;
        return found.size() == 1 ? Posted<Party>::success(found.first())
                                 : Posted<Party>::failure(QStringLiteral("名称不唯一或不存在。"));
    };
    return d;
}

class TinyScreen : public DocumentScreen {
public:
    TinyScreen() {
        setObjectName(QStringLiteral("TinyFrm"));
        // The totals lambda counts the lines; two lines are equal when their codes match.
        m_doc = new TinyDocument(
            [](const TinyHeader&, const QList<TinyLine>& lines) { return TinyTotals{int(lines.size())}; },
            [](const TinyLine& a, const TinyLine& b) { return a.code == b.code; }, this);
        auto* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("edtdh_no"));
        auto* date = new QDateEdit(this);
        date->setObjectName(QStringLiteral("edtrq"));
        auto* remark = new QLineEdit(this);
        remark->setObjectName(QStringLiteral("edtbz"));
        auto* person = new QComboBox(this);
        person->setObjectName(QStringLiteral("cbjbr"));
        person->setEditable(true);
        party = new PartyField(this, tinyParties());
        addHeaderField(0, 0, QStringLiteral("单号："), number);
        addHeaderField(0, 2, QStringLiteral("日期："), date);
        addHeaderField(1, 0, QStringLiteral("备注："), remark);
        addHeaderField(1, 2, QStringLiteral("经手人："), person);
        addHeaderField(2, 0, QStringLiteral("客户："), party->list());
        bindNumber(m_doc, number, &TinyHeader::number);
        bindDate(m_doc, date, &TinyHeader::date);
        bindText(m_doc, remark, &TinyHeader::remark);
        // The list for cbjbr is fetched through this lambda, so names added to people appear after
        // the next reset.
        bindEditableList(m_doc, person, &TinyHeader::person, [this] { return people; });
        bindParty(m_doc, party, [](TinyHeader& h, const Party& p) {
            h.partyCode = p.code;
            h.partyName = p.name;
        });
        setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("明细"),
                 {{QStringLiteral("code"), QStringLiteral("编号"), [](const TinyLine& l) { return QVariant(l.code); }}},
                 [this] { return QString::number(m_doc->totals().lines); });
        // Each flow pairs a prompt id with its question text, and the tests answer by id.
        setFlows({
            .deleteLine = {QStringLiteral("tiny.deleteLine"), QStringLiteral("确定删除吗？")},
            .discard = {QStringLiteral("tiny.discard"), QStringLiteral("确定取消吗？")},
            .close = {QStringLiteral("tiny.close"), QStringLiteral("确定作废吗？")},
            .complete = {QStringLiteral("tiny.complete"), QStringLiteral("确定完成吗？")},
            .print = {QStringLiteral("tiny.print"), QStringLiteral("是否打印?")},
            .reset =
                [this] {
                    // Each reset numbers the document D1, D2 and so on, and uses the same counter
                    // as the day of the month. The second reset therefore shows D2 and day 2, with
                    // the remark, person and party empty.
                    ++resets;
                    m_doc->reset({QStringLiteral("D%1").arg(resets), QDate(2024, 7, resets), {}, {}, {}, {}});
                },
            .check = [this] { return refusal.isEmpty() ? Outcome::success() : Outcome::failure(refusal); },
            .post =
                [this] {
                    // Counts the attempts. On success it returns the number STORED1, which
                    // printDocument then receives.
                    ++posts;
                    return postFails ? Posted<QString>::failure(QStringLiteral("保存失败。"))
                                     : Posted<QString>::success(QStringLiteral("STORED1"));
                },
            .printDocument =
                [this](const QString& number) {
                    printed << number;
                    return true;
                },
        });
    }
    TinyDocument* doc() const { return m_doc; }
    // Adds lines coded P1 to Pcount, so the totals text reads count.
    void addLines(int count) {
        for (int i = 0; i < count; ++i)
            m_doc->addLine({QStringLiteral("P%1").arg(i + 1)});
    }

    // The public fields let the tests steer the flows (refusal, postFails, people) and read what
    // happened (resets, posts, printed).
    PartyField* party;
    QStringList people{QStringLiteral("李四")};
    QString refusal;
    bool postFails = false;
    int resets = 0;
    int posts = 0;
    QStringList printed;

private:
    TinyDocument* m_doc;
};

// setCurrentIndex alone does not emit activated, which Qt reserves for user interaction. It is
// emitted by hand so the party field reacts as if the entry had been picked.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

class DocumentScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The first showing resets the document and fills the bound fields; an
    // edit goes into the header; every reset shows the fresh header again.
    void headerBindingsFollowEveryReset() {
        TestWorld world;
        TinyScreen screen;
        screen.show();
        // Showing the screen for the first time triggers the first reset, which gives D1 and day
        // 1.
        QCOMPARE(screen.resets, 1);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdh_no")), QStringLiteral("D1"));
        QCOMPARE(screen.findChild<QDateEdit*>(QStringLiteral("edtrq"))->date(), QDate(2024, 7, 1));
        setText(&screen, QStringLiteral("edtbz"), QStringLiteral("加急"));
        auto* person = screen.findChild<QComboBox*>(QStringLiteral("cbjbr"));
        person->setEditText(QStringLiteral("王五"));
        QCOMPARE(screen.doc()->header().remark, QStringLiteral("加急"));
        QCOMPARE(screen.doc()->header().person, QStringLiteral("王五"));

        // 赵六 is added before the reset; a count of 2 afterwards shows the person list is read
        // again on each reset.
        screen.people << QStringLiteral("赵六");
        screen.reset();
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdh_no")), QStringLiteral("D2"));
        QCOMPARE(screen.findChild<QDateEdit*>(QStringLiteral("edtrq"))->date(), QDate(2024, 7, 2));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtbz")), QString());
        QCOMPARE(person->currentText(), QString());
        QCOMPARE(person->count(), 2);  // the list read again
        // The header is the fresh one and counts as unchanged.
        QCOMPARE(screen.doc()->header().remark, QString());
        QCOMPARE(screen.doc()->header().person, QString());
        QVERIFY(!screen.doc()->isDirty());
    }

    // Delete with Yes drops one of the two lines. Discard with Yes resets the screen, so there is
    // a second reset and no lines. No keeps both lines and one reset.
    void deleteAndDiscardAskFirst_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("linesAfter");
        QTest::addColumn<int>("resetsAfter");
        QTest::newRow("delete, yes") << "tiny.deleteLine" << true << 1 << 1;
        QTest::newRow("delete, no") << "tiny.deleteLine" << false << 2 << 1;
        QTest::newRow("discard, yes") << "tiny.discard" << true << 0 << 2;
        QTest::newRow("discard, no") << "tiny.discard" << false << 2 << 1;
    }
    void deleteAndDiscardAskFirst() {
        QFETCH(QString, flow);
        QFETCH(bool, answer);
        QFETCH(int, linesAfter);
        QFETCH(int, resetsAfter);
        TestWorld world;
        TinyScreen screen;
        screen.show();
        screen.addLines(2);
        world.prompter.expect(flow, answer);
        if (flow == QStringLiteral("tiny.deleteLine"))
            screen.deleteCurrentLine();
        else
            screen.discard();
        QCOMPARE(screen.doc()->lineCount(), linesAfter);
        QCOMPARE(screen.resets, resetsAfter);
        // The totals text is recomputed after each change to the lines.
        QCOMPARE(screen.totalsText(), QString::number(linesAfter));
    }

    // Closing asks only while the document holds lines; No keeps the screen.
    void closingAsksWhileLinesAreHeld_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("answers");  // "yes"/"no" to tiny.close, in order
        QTest::addColumn<bool>("closed");
        QTest::newRow("no lines, no question") << 0 << QStringList{} << true;
        QTest::newRow("lines, kept") << 1 << QStringList{QStringLiteral("no")} << false;
        QTest::newRow("lines, closed") << 1 << QStringList{QStringLiteral("yes")} << true;
    }
    void closingAsksWhileLinesAreHeld() {
        QFETCH(int, lines);
        QFETCH(QStringList, answers);
        QFETCH(bool, closed);
        TestWorld world;
        TinyScreen screen;
        screen.show();
        screen.addLines(lines);
        for (const QString& a : answers)
            world.prompter.expect(QStringLiteral("tiny.close"), a == QStringLiteral("yes"));
        // Closing hides the screen but does not clear it, so the line count stays the same in
        // every row.
        screen.closeScreen();
        QCOMPARE(!screen.isVisible(), closed);
        QCOMPARE(screen.doc()->lineCount(), lines);
    }

    // A refusal stops the flow before any question or post, and the line is kept. A failed post
    // makes one attempt, shows 保存失败。, and keeps the line. Success answers both questions, prints
    // STORED1, and leaves a fresh, empty document, with the print question as the last text.
    void completion_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("postFails");
        QTest::addColumn<QStringList>("questions");  // answered yes, in order
        QTest::addColumn<int>("posts");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("linesAfter");
        QTest::newRow("refused before the question")
            << "请选择客户。" << false << QStringList{} << 0 << QStringList{} << "请选择客户。" << 1;
        QTest::newRow("posting fails, the document stays")
            << "" << true << QStringList{QStringLiteral("tiny.complete")} << 1 << QStringList{} << "保存失败。" << 1;
        QTest::newRow("stored, printed, fresh")
            << "" << false << QStringList{QStringLiteral("tiny.complete"), QStringLiteral("tiny.print")} << 1
            << QStringList{QStringLiteral("STORED1")} << "是否打印?" << 0;
    }
    void completion() {
        QFETCH(QString, refusal);
        QFETCH(bool, postFails);
        QFETCH(QStringList, questions);
        QFETCH(int, posts);
        QFETCH(QStringList, printed);
        QFETCH(QString, lastText);
        QFETCH(int, linesAfter);
        TestWorld world;
        TinyScreen screen;
        screen.show();
        screen.addLines(1);
        screen.refusal = refusal;
        screen.postFails = postFails;
        for (const QString& id : questions)
            world.prompter.expect(id, true);
        screen.complete();
        QCOMPARE(screen.posts, posts);
        QCOMPARE(screen.printed, printed);
        QCOMPARE(world.prompter.lastText(), lastText);
        QCOMPARE(screen.doc()->lineCount(), linesAfter);
        // A stored document shows its number until the fresh one's.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdh_no")),
                 linesAfter == 0 ? QStringLiteral("D2") : QStringLiteral("D1"));
    }

    // A name chosen from the list stands for exactly one party; the command
    // entries run the editor or the picker and are never taken as names.
    void partyFieldChoosesExactlyOne_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");     // in the header afterwards
        QTest::addColumn<QString>("contact");  // shown
        QTest::addColumn<QString>("message");  // the refusal shown, if any
        // Choosing by name sets the code and contact only for the single-party name. <新增> takes
        // what the editor made, and a cancelled <查询> leaves no party.
        QTest::newRow("a name of one party") << "张三"
                                             << "K1"
                                             << "王经理"
                                             << "";
        QTest::newRow("a name two parties share") << "重名"
                                                  << ""
                                                  << ""
                                                  << "名称不唯一或不存在。";
        QTest::newRow("a name nobody has") << "无此人"
                                           << ""
                                           << ""
                                           << "名称不唯一或不存在。";
        QTest::newRow("new: made in the editor") << "<新增>"
                                                 << "K9"
                                                 << "赵六"
                                                 << "";
        QTest::newRow("find: picker cancelled") << "<查询>"
                                                << ""
                                                << ""
                                                << "";
    }
    void partyFieldChoosesExactlyOne() {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        QFETCH(QString, contact);
        QFETCH(QString, message);
        TestWorld world;
        TinyScreen screen;
        screen.show();
        // Someone chosen first, so a refusal or a cancel visibly clears the choice.
        choose(screen.party->list(), QStringLiteral("张三"));
        choose(screen.party->list(), entry);
        QCOMPARE(screen.doc()->header().partyCode, code);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdw")), contact);
        QCOMPARE(world.prompter.lastText(), message);
        // The list keeps a current entry exactly when a party was set; after a refusal or a cancel
        // it goes back to -1.
        QCOMPARE(screen.party->list()->currentIndex() >= 0, !code.isEmpty());
        if (!code.isEmpty())
            QCOMPARE(screen.party->list()->currentText(), screen.doc()->header().partyName);
        // A reset forgets the party and lists the names again.
        screen.reset();
        QCOMPARE(screen.party->list()->currentIndex(), -1);
        // 5 entries: the three names from names() plus <新增> and <查询>. The party made in the editor
        // is not added, because names() does not return it.
        QCOMPARE(screen.party->list()->count(), 5);
        QCOMPARE(screen.doc()->header().partyCode, QString());
    }
};

QTEST_MAIN(DocumentScreenTest)
#include "test_document_screen.moc"
