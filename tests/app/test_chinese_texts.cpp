// Texts a person reads that do not come from the program's own screens:
// Qt's own dialogs and buttons in Chinese whatever the machine's locale, and
// the help document and release notes opened through the desktop, with a
// message that says what went wrong and where the file is.

#include "app/desktop_tools.h"
#include "app/ui/qt_chinese.h"
#include "support/test_support.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

class ChineseTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The machine's own locale is not Chinese: the program's choice must
        // not depend on it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void qtOwnTextsAreChinese() {
        QVERIFY2(installQtChinese(), "Qt's Chinese catalogue (qt6-translations-l10n) is not installed");
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Files of type:"), QStringLiteral("文件类型："));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
        // A second call (a second window set-up) changes nothing.
        QVERIFY(installQtChinese());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void programDocuments_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<QString>("messageStart");  // empty: opened without a message
        for (const QString& document : {desktop::helpDocument, desktop::releaseNotes}) {
            const QByteArray name = document.toUtf8();
            QTest::newRow(name + " opened") << document << true << true << QString();
            QTest::newRow(name + " without a program for it")
                << document << true << false << QStringLiteral("没有找到可以打开“%1”的程序").arg(document);
            QTest::newRow(name + " missing") << document << false << true << QStringLiteral("找不到文件“");
        }
    }

    void programDocuments() {
        QFETCH(QString, document);
        QFETCH(bool, present);
        QFETCH(bool, desktopOpens);
        QFETCH(QString, messageStart);
        TestWorld world;
        const QString path = world.file(document);
        if (present)
            QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/") + document, path));
        world.shell.openResult = desktopOpens;
        const Outcome opened = desktop::openProgramDocument(document);
        QCOMPARE(opened.ok, messageStart.isEmpty());
        QCOMPARE(world.shell.opened, present ? QStringList{path} : QStringList{});
        if (messageStart.isEmpty())
            return;
        QVERIFY2(opened.message.startsWith(messageStart), qPrintable(opened.message));
        // Either way the message names the file where it belongs, so a person
        // can find it or open it by hand.
        QVERIFY2(opened.message.contains(QDir::toNativeSeparators(path)), qPrintable(opened.message));
        QVERIFY(!opened.message.contains(QStringLiteral("无法打开文件")));
    }
};

QTEST_MAIN(ChineseTextsTest)
#include "test_chinese_texts.moc"
