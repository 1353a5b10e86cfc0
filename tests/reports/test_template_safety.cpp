// Templates that cannot print are not saved: the fault is said in Chinese
// with its line, and saving sends the person back to the editor or drops
// the change; every delivered template can be put back in its delivered
// form.

#include "reports/print_data.h"
#include "reports/print_templates.h"
#include "reports/ui/template_screen.h"
#include "support/test_support.h"

#include <QTableView>

using namespace printing;

namespace {

// Stands in for the editor: hands back the prepared sources in turn and
// records the source it was opened with each time.
struct ScriptedDesigner {
    // Sources handed back one per editor session, in order; once the list is empty the designer
    // returns what it was opened with, as if nothing was edited.
    QStringList results;
    // Every source the designer was opened with, in call order, so a test can count sessions and
    // see what each one started from.
    QStringList openedWith;
    TemplateScreen::Designer function() {
        // The lambda captures this, so the ScriptedDesigner must outlive every call the screen
        // makes through it; only the source argument is used.
        return [this](const QString&, const QString& source, const PrintData&, QWidget*) {
            openedWith << source;
            // With results {broken, mended}, the first call returns broken, the second mended, and
            // a third would return its own input.
            return results.isEmpty() ? source : results.takeFirst();
        };
    }
};

// Finds the first row whose column 0 text equals the name exactly and makes it the grid's current
// row; false lets callers fail at once with QVERIFY.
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

// Reads the bbmb value of the zprin row whose bbmc equals the name, with the name bound as a
// parameter.
QByteArray stored(Db& db, const QString& name) {
    return db.scalar(QStringLiteral("select bbmb from zprin where bbmc=:n"), {{QStringLiteral("n"), name}})
        .toByteArray();
}

}  // namespace

class TemplateSafetyTest : public QObject {
    Q_OBJECT

private slots:
    // An empty expected fault means the source must pass; every other row names the line the
    // checker must report.
    void faultsAreSaidWithTheirLine_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fault");
        QTest::newRow("sound") << "<p>{{Memo1}}</p>\n{{#frxmx}}{{pjcode}}{{/frxmx}}"
                               << "";
        QTest::newRow("section never closed")
            << "<p>{{Memo1}}</p>\n<table>\n{{#frxmx}}<tr><td>{{pjcode}}</td></tr>\n</table>"
            << "第 3 行：区段“frxmx”没有结束标记 {{/frxmx}}（或结束标记的名称写错了）。";
        QTest::newRow("end tag misspelt") << "{{#frxmx}}\n{{pjcode}}\n{{/frxmxx}}"
                                          << "第 1 行：区段“frxmx”没有结束标记 {{/frxmx}}（或结束标记的名称写错了）。";
        QTest::newRow("end without start") << "<p>名称</p>\n\n{{/frxsum}}"
                                           << "第 3 行：结束标记 {{/frxsum}} 前面没有对应的开始标记 {{#frxsum}}。";
        QTest::newRow("tag left open") << "<p>公司</p>\n<p>{{qymc</p>"
                                       << "第 2 行：标记以 {{ 开始，但没有以 }} 结束。";
        // Left open before another tag: the engine alone would swallow the
        // text up to that tag's end as one tag and print nothing of it.
        QTest::newRow("tag left open before another")
            << "<table>\n<tr><th>{{frxsum.xs_no</th>\n<th>单价</th></tr>\n{{#frxmx}}{{pjcode}}{{/frxmx}}</table>"
            << "第 2 行：标记以 {{ 开始，但没有以 }} 结束。";
        QTest::newRow("tag open on one line") << "<p>{{Memo1</p>\n<p>{{Memo3}}</p>"
                                              << "第 1 行：标记以 {{ 开始，但没有以 }} 结束。";
        // Braces inside a comment tag, even across a line break, are not checked, and triple
        // braces are accepted as a sound tag.
        QTest::newRow("comment may hold anything") << "{{! <b>{{ 注释 </b>\n }}<p>{{{Memo1}}}</p>"
                                                   << "";
    }
    void faultsAreSaidWithTheirLine() {
        QFETCH(QString, source);
        QFETCH(QString, fault);
        // templateFault returns the message text, or an empty string for a sound source.
        QCOMPARE(templateFault(source.toUtf8()), fault);
        // Binding says the same, so the editor's status and a print that
        // fails both name the line.
        QString error;
        // Bound with empty data and false; only the error text is checked here, not what binding
        // returns.
        bindTemplate(source.toUtf8(), {}, false, &error);
        QCOMPARE(error, fault);
    }

    void faultySourceGoesBackToTheEditor() {
        TestWorld world;
        TemplateScreen screen;
        ScriptedDesigner designer;
        const QString broken = QStringLiteral("<p>{{Memo1}}</p>\n{{#frxmx}}{{pjcode}}");
        const QString mended = QStringLiteral("<p>{{Memo1}}</p>\n{{#frxmx}}{{pjcode}}{{/frxmx}}");
        // The first session returns the broken source and the second, reopened after the warning,
        // returns the mended one.
        designer.results = {broken, mended};
        screen.setDesigner(designer.function());
        QVERIFY(selectTemplate(screen, QStringLiteral("领料单")));
        const QByteArray before = stored(world.db(), QStringLiteral("领料单"));
        // Answers are queued in the order the prompts come: save yes, go back to the editor yes,
        // save the mended source yes.
        world.prompter.expect(QStringLiteral("template.saveChanges"), true);
        world.prompter.expect(QStringLiteral("template.fault"), true);  // back to the editor
        world.prompter.expect(QStringLiteral("template.saveChanges"), true);
        screen.editTemplate();
        // The editor opened again on the faulty source, to mend it.
        QCOMPARE(designer.openedWith.size(), 2);
        // The first session starts from the stored bytes read as UTF-8.
        QCOMPARE(designer.openedWith.at(0), QString::fromUtf8(before));
        QCOMPARE(designer.openedWith.at(1), broken);
        // Index 1 is the second prompt, the fault warning raised between the two save questions.
        const Prompt warning = world.prompter.prompts.at(1);
        QCOMPARE(warning.icon, MessageIcon::Warning);
        QVERIFY2(warning.text.contains(QStringLiteral("第 2 行：区段“frxmx”没有结束标记")), qPrintable(warning.text));
        // Only the mended source reaches the database; the broken one is never written.
        QCOMPARE(stored(world.db(), QStringLiteral("领料单")), mended.toUtf8());
    }

    void faultySourceCanBeDropped_data() {
        QTest::addColumn<bool>("newTemplate");
        QTest::newRow("editing a template") << false;
        QTest::newRow("adding a template") << true;
    }
    // Answering no to the fault prompt must close the editor and write nothing, whether a template
    // is being added or edited.
    void faultySourceCanBeDropped() {
        QFETCH(bool, newTemplate);
        TestWorld world;
        TemplateScreen screen;
        ScriptedDesigner designer;
        // An end tag with no start is a fault, so every save here must stop at the fault prompt.
        designer.results = {QStringLiteral("{{/frxsum}}")};
        screen.setDesigner(designer.function());
        const QByteArray before = stored(world.db(), QStringLiteral("领料单"));
        const int rows = countRows(world.db(), QStringLiteral("zprin"));
        if (newTemplate) {
            // The new template's name is typed into the edtbbmc field before adding.
            setText(&screen, QStringLiteral("edtbbmc"), QStringLiteral("维修委托书"));
            world.prompter.expect(QStringLiteral("template.saveNew"), true);
            world.prompter.expect(QStringLiteral("template.fault"), false);  // drop it
            screen.addTemplate();
        } else {
            QVERIFY(selectTemplate(screen, QStringLiteral("领料单")));
            world.prompter.expect(QStringLiteral("template.saveChanges"), true);
            world.prompter.expect(QStringLiteral("template.fault"), false);
            screen.editTemplate();
        }
        QCOMPARE(designer.openedWith.size(), 1);
        // An unchanged row count shows the new template was not inserted.
        QCOMPARE(countRows(world.db(), QStringLiteral("zprin")), rows);
        QCOMPARE(stored(world.db(), QStringLiteral("领料单")), before);
    }

    // Every delivered template, base templates first of all, comes back in
    // its delivered form, also after it was changed or (where allowed) deleted.
    void deliveredTemplatesCanBeRestored() {
        TestWorld world;
        // Every base template must be among the delivered ones, checked before any is restored.
        const QStringList delivered = printtemplates::deliveredNames();
        for (const QString& base : printtemplates::baseTemplateNames())
            QVERIFY2(delivered.contains(base), qPrintable(base));
        for (const QString& name : delivered) {
            const QByteArray original = stored(world.db(), name);
            QVERIFY2(!original.isEmpty(), qPrintable(name));
            // In a fresh world the stored source equals the delivered source byte for byte, so
            // restoring gives back exactly what was delivered.
            QCOMPARE(printtemplates::deliveredSource(name).value(), original);
            // Any content will do here; the restore must overwrite it.
            world.db().exec(QStringLiteral("update zprin set bbmb='<p>改过</p>' where bbmc=:n"), {{"n", name}});
            const Outcome restored = printtemplates::restoreDelivered(world.db(), name);
            QVERIFY(restored);
            QCOMPARE(stored(world.db(), name), original);
        }
        // After the row is deleted, restoring with spaces around the name still works, and exactly
        // one row comes back.
        world.db().exec(QStringLiteral("delete from zprin where bbmc='报价单'"));
        QVERIFY(printtemplates::restoreDelivered(world.db(), QStringLiteral(" 报价单 ")));
        QCOMPARE(countRows(world.db(), QStringLiteral("zprin"), QStringLiteral("bbmc='报价单'")), 1);
        QCOMPARE(stored(world.db(), QStringLiteral("报价单")), printtemplates::deliveredSource("报价单").value());
        // A name with no delivered form fails, and the Outcome carries the message shown to the
        // person.
        const Outcome other = printtemplates::restoreDelivered(world.db(), QStringLiteral("维修委托书"));
        QVERIFY(!other);
        QCOMPARE(other.message, QStringLiteral("报表“维修委托书”不是系统提供的报表，没有默认格式可以恢复。"));
    }

    void restoreFromTheScreenAsksFirst() {
        TestWorld world;
        world.db().exec(QStringLiteral("update zprin set bbmb='<p>改过</p>' where bbmc='结算单'"));
        printtemplates::add(world.db(), QStringLiteral("维修委托书"), "<p>x</p>");
        TemplateScreen screen;
        QVERIFY(selectTemplate(screen, QStringLiteral("结算单")));
        // Answering no leaves the changed source in place.
        world.prompter.expect(QStringLiteral("template.restore"), false);
        screen.restoreTemplate();
        QCOMPARE(world.prompter.prompts.last().text,
                 QStringLiteral("确定将报表“结算单”恢复为系统提供的默认格式吗？\r\r对此报表所做的修改将全部丢失。"));
        // The confirmation's default button is cancel, so a stray Enter does not wipe the changes.
        QVERIFY(world.prompter.prompts.last().defaultCancel);
        QCOMPARE(stored(world.db(), QStringLiteral("结算单")), QByteArray("<p>改过</p>"));

        // Answering yes restores the delivered source and reports it with a message.
        world.prompter.expect(QStringLiteral("template.restore"), true);
        screen.restoreTemplate();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("报表“结算单”已恢复为系统提供的默认格式。"));
        QCOMPARE(stored(world.db(), QStringLiteral("结算单")), printtemplates::deliveredSource("结算单").value());

        // A template of the shop's own has no delivered form: no question.
        QVERIFY(selectTemplate(screen, QStringLiteral("维修委托书")));
        // No answer is queued, since no question is asked; only the message saying it cannot be
        // restored is shown.
        screen.restoreTemplate();
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("报表“维修委托书”不是系统提供的报表，没有默认格式可以恢复。"));
    }
};

// QTEST_MAIN runs every private slot in order; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TemplateSafetyTest)
#include "test_template_safety.moc"
