// The template store's rules and the template screen "打印模版": adding
// (name required, no duplicates, the save question), editing with sample
// data and the save question, deleting (never a base template, trimmed
// names too), and the editor's field list and live preview.

#include "app/ui/screen_registry.h"
#include "reports/print_data.h"
#include "reports/print_templates.h"
#include "reports/ui/template_designer.h"
#include "reports/ui/template_screen.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

// registerReportScreens is defined outside this file and adds the report screens to the screen
// registry, which screenIsRegistered checks by looking up the key after clearing the registry.
void registerReportScreens();

using namespace printing;

namespace {

// Stands in for the editor: records what it was given, returns a fixed source.
struct FakeDesigner {
    // Tests compare calls with 1 or 0 to show whether a refused add or a confirmed edit reached
    // the editor at all.
    int calls = 0;
    QString name;
    QString source;
    PrintData sample;
    // The fake editor returns this fixed source, and saving tests compare the stored template
    // bytes with its UTF-8 form.
    QString result = QStringLiteral("<p>{{Memo1}}</p>");
    // The returned lambda captures this, so the FakeDesigner must stay alive as long as the screen
    // may call its designer.
    TemplateScreen::Designer function() {
        return [this](const QString& n, const QString& s, const PrintData& d, QWidget*) {
            ++calls;
            name = n;
            source = s;
            sample = d;
            return result;
        };
    }
};

// Matches column 0 of the grid's model exactly, with no trimming, and makes the first matching row
// current; false when no row matches, which deleteRules uses to show that a deleted template has
// left the list.
bool selectTemplate(TemplateScreen& screen, const QString& name) {
    QAbstractItemModel* model = screen.grid()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == name) {
            screen.grid()->setCurrentIndex(model->index(r, 0));
            return true;
        }
    }
    return false;
}

// Counts zprin rows whose bbmc equals the name exactly, so a padded name and its trimmed form are
// counted separately.
int templateRows(Db& db, const QString& name) {
    return countRows(db, QStringLiteral("zprin"), QStringLiteral("bbmc=:n"), {{QStringLiteral("n"), name}});
}

}  // namespace

class TestTemplateScreen : public QObject {
    Q_OBJECT

private slots:
    // An empty message means the add must succeed. A blank-only name is refused like an empty one,
    // and a padded name that matches an existing template once trimmed is refused with the trimmed
    // name quoted in the message.
    void newNameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("必须输入报表名称才能新增。");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("必须输入报表名称才能新增。");
        QTest::newRow("taken") << QStringLiteral("结算单")
                               << QStringLiteral("报表名称“结算单”已经存在，不能重复增加。");
        QTest::newRow("taken, with blanks")
            << QStringLiteral(" 领料单 ") << QStringLiteral("报表名称“领料单”已经存在，不能重复增加。");
        QTest::newRow("new") << QStringLiteral(" 维修委托书 ") << QString();
    }
    void newNameRules() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestWorld world;
        const int before = countRows(world.db(), QStringLiteral("zprin"));
        const Outcome added = printtemplates::add(world.db(), name, "<p>x</p>");
        QCOMPARE(added.ok, message.isEmpty());
        QCOMPARE(added.message, message);
        // On success the table grows by exactly one row; a refused add must leave the row count
        // unchanged.
        QCOMPARE(countRows(world.db(), QStringLiteral("zprin")), before + (added.ok ? 1 : 0));
        if (added.ok)
            QCOMPARE(templateRows(world.db(), name.trimmed()), 1);  // stored trimmed
    }

    // Every base template name gets a row that expects refusal, and the padded row checks that
    // protection compares trimmed names; the last two names are ordinary templates that may be
    // deleted.
    void baseTemplatesStay_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("base");
        for (const QString& name : printtemplates::baseTemplateNames())
            QTest::newRow(qPrintable(name)) << name << true;
        QTest::newRow("trimmed") << QStringLiteral(" 结算单 ") << true;
        QTest::newRow("quotation") << QStringLiteral("报价单") << false;
        QTest::newRow("stocktaking") << QStringLiteral("盘点表") << false;
    }
    void baseTemplatesStay() {
        QFETCH(QString, name);
        QFETCH(bool, base);
        TestWorld world;
        // An old database may carry a base template under a padded name.
        QVERIFY_SQL(world.db().exec(QStringLiteral("update zprin set bbmc=:p where bbmc=:n"),
                                    {{QStringLiteral("p"), name}, {QStringLiteral("n"), name.trimmed()}}));
        // The id is looked up by the name as given, padded or not; for unpadded names the update
        // above changes nothing, so id > 0 relies on the template existing in the starting
        // database.
        const qint64 id =
            world.db()
                .scalar(QStringLiteral("select rowid from zprin where bbmc=:n"), {{QStringLiteral("n"), name}})
                .toLongLong();
        QVERIFY(id > 0);
        const Outcome removed = printtemplates::remove(world.db(), id);
        QCOMPARE(removed.ok, !base);
        if (base)
            QCOMPARE(removed.message, QStringLiteral("基础报表不能删除。"));
        // After the attempt, a base template still has its one row under the exact name and any
        // other has none.
        QCOMPARE(templateRows(world.db(), name), base ? 1 : 0);
    }

    // Clearing the registry before and after keeps this test's entries from leaking into other
    // tests; the key must resolve to a creator of a TemplateScreen with the five named widgets.
    void screenIsRegistered() {
        screens::clear();
        registerReportScreens();
        const ScreenEntry* entry = screens::find(QStringLiteral("dysz"));
        QVERIFY(entry);
        QCOMPARE(entry->className, QStringLiteral("TXT_dyszFrm"));
        TestWorld world;
        // create receives no parent here, so unique_ptr owns the widget and deletes it at the end
        // of the test.
        std::unique_ptr<QWidget> screen(entry->create(nullptr));
        QVERIFY(qobject_cast<TemplateScreen*>(screen.get()));
        QCOMPARE(screen->windowTitle(), QStringLiteral("打印模版"));
        for (const char* name : {"edtbbmc", "spbzj", "spbxg", "spbsc", "spbtc"})
            QVERIFY2(screen->findChild<QWidget*>(QLatin1String(name)), name);
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("spbzj"))->text(), QStringLiteral("增加"));
        screens::clear();
    }

    // An empty message means the name passes and the save question is answered with save; a
    // message means the add is refused before the editor opens.
    void addAsksBeforeSaving_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << QStringLiteral(" 维修委托书 ") << true << QString();
        QTest::newRow("not saved") << QStringLiteral("维修委托书") << false << QString();
        QTest::newRow("no name") << QString() << false << QStringLiteral("必须输入报表名称才能新增。");
        QTest::newRow("duplicate") << QStringLiteral("派工单") << false
                                   << QStringLiteral("报表名称“派工单”已经存在，不能重复增加。");
    }
    void addAsksBeforeSaving() {
        QFETCH(QString, name);
        QFETCH(bool, save);
        QFETCH(QString, message);
        TestWorld world;
        TemplateScreen screen;
        FakeDesigner designer;
        screen.setDesigner(designer.function());
        const int before = countRows(world.db(), QStringLiteral("zprin"));
        screen.findChild<QLineEdit*>(QStringLiteral("edtbbmc"))->setText(name);
        // Only a name that passes the rules reaches the save question, so the answer is primed
        // only then; for a refused name the refusal is the only prompt.
        if (message.isEmpty())
            world.prompter.expect(QStringLiteral("template.saveNew"), save);
        click(&screen, QStringLiteral("spbzj"));

        // Exactly one prompt appears either way: the save question or the refusal message.
        QCOMPARE(world.prompter.texts(), QStringList{message.isEmpty() ? QStringLiteral("是否保存报表？") : message});
        QCOMPARE(designer.calls, message.isEmpty() ? 1 : 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("zprin")), before + (save ? 1 : 0));
        if (!message.isEmpty())
            return;
        // A new template is designed with sample data of every data set.
        QCOMPARE(designer.source, TemplateScreen::starterTemplate());
        for (const QString& set : dataSetNames())
            QVERIFY2(designer.sample.dataSets.contains(set), qPrintable(set));
        // On save the stored bytes equal the editor's result, the name box clears and the grid's
        // current row shows the trimmed name; without saving the typed text, padding included,
        // stays in the box.
        if (save) {
            QCOMPARE(printtemplates::load(world.db(), name).value(), designer.result.toUtf8());
            QVERIFY(screen.findChild<QLineEdit*>(QStringLiteral("edtbbmc"))->text().isEmpty());
            QCOMPARE(screen.grid()->currentIndex().data().toString(), name.trimmed());
        } else {
            QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("edtbbmc"))->text(), name);
        }
    }

    void editAsksBeforeSaving_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("not saved") << false;
    }
    void editAsksBeforeSaving() {
        QFETCH(bool, save);
        TestWorld world;
        // The sale header carries markup characters in khmc, so the editor is handed real data
        // from the database rather than placeholders.
        QVERIFY_SQL(insertRow(world.db(), QStringLiteral("pjxsmxsum"),
                              {{"xs_no", QStringLiteral("XS2024070001")}, {"khmc", QStringLiteral("A<B&C")}}));
        const QByteArray original = printtemplates::load(world.db(), QStringLiteral("销售单（普通票）")).value();
        TemplateScreen screen;
        FakeDesigner designer;
        screen.setDesigner(designer.function());
        QVERIFY(selectTemplate(screen, QStringLiteral("销售单（普通票）")));
        world.prompter.expect(QStringLiteral("template.saveChanges"), save);
        click(&screen, QStringLiteral("spbxg"));

        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("是否保存修改的报表？")});
        QCOMPARE(designer.calls, 1);
        // The editor receives the template's stored source unchanged, compared as UTF-8 bytes.
        QCOMPARE(designer.source.toUtf8(), original);
        // Sample data of the sale: its header rows, and the company.
        QCOMPARE(designer.sample.dataSets.value(QStringLiteral("frxsum")).text(0, QStringLiteral("xs_no")),
                 QStringLiteral("XS2024070001"));
        // The sale's sample includes the company set but not the repair header set, because the
        // chosen sets follow the template's name.
        QVERIFY(designer.sample.dataSets.contains(QStringLiteral("frxgsxx")));
        QVERIFY(!designer.sample.dataSets.contains(QStringLiteral("frxwxz")));
        // The stored template changes only when the answer to the save question is yes.
        QCOMPARE(printtemplates::load(world.db(), QStringLiteral("销售单（普通票）")).value(),
                 save ? designer.result.toUtf8() : original);
    }

    // sets lists the data set names expected for the template, separated by single spaces; field
    // names one set and one of its columns, joined by a dot.
    void sampleDataFollowsTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("field");  // set.field the sample must carry
        QTest::newRow("stock-in") << QStringLiteral("入库单（增值票）") << "frxgsxx frxsum frxmx"
                                  << "frxmx.rkqty";
        QTest::newRow("sale") << QStringLiteral("销售单（普通票）") << "frxgsxx frxsum frxmx"
                              << "frxsum.xs_no";
        QTest::newRow("requisition") << QStringLiteral("领料单") << "frxgsxx frxllsum frxllmx"
                                     << "frxllmx.llqty";
        QTest::newRow("repair") << QStringLiteral("派工单") << "frxgsxx frxwxz frxwxxm frxwxpj frxbz"
                                << "frxwxz.sjjine";
        QTest::newRow("order") << QStringLiteral("采购单") << "frxgsxx frxsum frxmx"
                               << "frxsum.cgdhj";
        QTest::newRow("quotation") << QStringLiteral("报价单") << "frxgsxx frxsum frxmx"
                                   << "frxmx.bjprice";
        QTest::newRow("stocktaking") << QStringLiteral("盘点表") << "frxgsxx frxpd"
                                     << "frxpd.pds";
    }
    void sampleDataFollowsTheName() {
        QFETCH(QString, name);
        QFETCH(QString, sets);
        QFETCH(QString, field);
        TestWorld world;
        // Both lists are sorted before comparing, so only the set of names matters, not their
        // order.
        const PrintData sample = sampleData(world.db(), name);
        QStringList bound = sample.dataSets.keys();
        QStringList expected = sets.split(QLatin1Char(' '));
        bound.sort();
        expected.sort();
        QCOMPARE(bound, expected);
        // For "frxmx.rkqty", section 0 gives the set "frxmx" and section 1 onward gives the column
        // "rkqty".
        const QString set = field.section(QLatin1Char('.'), 0, 0);
        const QString column = field.section(QLatin1Char('.'), 1);
        // Empty tables: one row that names the fields.
        QCOMPARE(sample.dataSets.value(set).rowCount(), 1);
        // With empty tables, the single sample row holds each column's name in square brackets,
        // e.g. "[rkqty]" for column rkqty.
        QCOMPARE(sample.dataSets.value(set).text(0, column), QLatin1Char('[') + column + QLatin1Char(']'));
    }

    // A base template is refused with a message and no question; any other asks for confirmation,
    // and answer decides whether the row is deleted.
    void deleteRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("base") << QStringLiteral("结算单") << false << QStringList{QStringLiteral("基础报表不能删除。")}
                              << false;
        QTest::newRow("cancelled") << QStringLiteral("报价单") << false
                                   << QStringList{QStringLiteral("确定删除当前报表吗？")} << false;
        QTest::newRow("confirmed") << QStringLiteral("报价单") << true
                                   << QStringList{QStringLiteral("确定删除当前报表吗？")} << true;
    }
    void deleteRules() {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, deleted);
        TestWorld world;
        TemplateScreen screen;
        QVERIFY(selectTemplate(screen, name));
        // Only the confirmation question is primed; the refusal for a base template needs no
        // answer, and any prompt with no primed answer would end up in unexpected.
        if (texts.first().startsWith(QStringLiteral("确定")))
            world.prompter.expect(QStringLiteral("template.delete"), answer);
        click(&screen, QStringLiteral("spbsc"));
        QCOMPARE(world.prompter.texts(), texts);
        QVERIFY(world.prompter.unexpected.isEmpty());
        // Every prompt shown by a delete, refusal or question, carries the same caption.
        for (const Prompt& p : world.prompter.prompts)
            QCOMPARE(p.caption, QStringLiteral("提示"));
        QCOMPARE(templateRows(world.db(), name), deleted ? 0 : 1);
        // A deleted template also leaves the grid, so selectTemplate finds it only while its row
        // still exists.
        QCOMPARE(selectTemplate(screen, name), !deleted);
    }

    void designerListsFieldsAndPreviews() {
        TestWorld world;
        PrintData sample = sampleData(world.db(), QStringLiteral("销售单（普通票）"));
        // The header set is edited through a reference; rows[0] exists because sampleData gives
        // empty tables one placeholder row.
        SqlTable& header = sample.dataSets[QStringLiteral("frxsum")];
        header.rows[0][header.columnIndex(QStringLiteral("khmc"))] = QStringLiteral("A<B&C");
        TemplateDesigner designer(QStringLiteral("销售单（普通票）"), QStringLiteral("<p>{{frxsum.khmc}}</p>"), sample);

        auto* tree = designer.findChild<QTreeWidget*>(QStringLiteral("fieldTree"));
        QVERIFY(tree);
        QStringList tags;
        // Collects the tag of every child under every top-level item of the field tree; sets with
        // one row give qualified tags, repeated line sets give bare column names.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                tags << TemplateDesigner::tagFor(tree->topLevelItem(i)->child(c));
        QVERIFY(tags.contains(QStringLiteral("{{frxsum.khmc}}")));  // one-row set: by its name
        QVERIFY(tags.contains(QStringLiteral("{{xsqty}}")));        // inside the repeated lines
        QVERIFY(tags.contains(QStringLiteral("{{Memo28}}")));

        designer.refreshPreview();
        // The preview HTML-escapes data values, so the markup characters placed in khmc appear as
        // entities.
        QVERIFY(designer.previewHtml().contains(QStringLiteral("A&lt;B&amp;C")));
        // When this environment variable is set, the editor is shown and a screenshot is saved
        // into the directory it names.
        if (qEnvironmentVariableIsSet("GARAGE_KEEP_PDF")) {  // a look at the editor
            designer.show();
            designer.grab().save(qEnvironmentVariable("GARAGE_KEEP_PDF") + QStringLiteral("/designer.png"));
        }

        auto* source = designer.findChild<QPlainTextEdit*>(QStringLiteral("edtSource"));
        QVERIFY(source);
        // An unclosed section tag makes refreshPreview report the error in the status text, while
        // source() still returns the faulty text as typed.
        source->setPlainText(QStringLiteral("{{#frxmx}}"));
        designer.refreshPreview();
        QVERIFY(designer.statusText().startsWith(QStringLiteral("模版有错误")));
        QCOMPARE(designer.source(), QStringLiteral("{{#frxmx}}"));

        // 打印预览 of a faulty source is refused with its fault, never shown
        // from the last sound version.
        source->setPlainText(QStringLiteral("<p>{{frxsum.khmc</p>\n<p>{{Memo1}}</p>"));
        // A source with an unterminated tag on its first line makes the preview button show one
        // prompt naming that line and open no preview dialog.
        designer.findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
        QCOMPARE(world.prompter.prompts.size(), 1);
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("模版有错误，不能打印预览。\n第 1 行：标记以 {{ 开始，但没有以 }} 结束。"));
        QVERIFY(!designer.findChild<QDialog*>(QStringLiteral("PrintPreviewDialog")));
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn; each slot ending in _data
// supplies the rows for the slot of the same name.
QTEST_MAIN(TestTemplateScreen)
#include "test_template_screen.moc"
