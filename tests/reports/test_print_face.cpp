// The face of printed documents: Latin letters and digits printed beside
// Chinese stand on the same baseline, because every piece of text of a line
// is drawn in the one print face (its own Latin glyphs), whatever faces the
// template names; the template's faces only stand in for what it lacks.

#include "reports/print_data.h"
#include "reports/print_templates.h"
#include "reports/ui/document_printer.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace printing;

namespace {

// The face of every glyph run of each laid-out line, with the line's text.
struct LineFaces {
    QString text;
    QStringList faces;
};

QList<LineFaces> facesOfLines(QTextDocument& doc) {
    QList<LineFaces> out;
    doc.setTextWidth(700);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out
        const QTextLayout* lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            LineFaces faces{block.text().mid(line.textStart(), line.textLength()), {}};
            for (const QGlyphRun& run : line.glyphRuns())
                if (!faces.faces.contains(run.rawFont().familyName()))
                    faces.faces << run.rawFont().familyName();
            out << faces;
        }
    }
    return out;
}

}  // namespace

class PrintFaceTest : public QObject {
    Q_OBJECT

private slots:
    // Rows mix Latin and Chinese the way documents do: in one line, in the
    // cells of a table row, bold, and in a template's own style.
    void latinAndChineseShareTheFace_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("one line") << QStringLiteral("<p>车牌 浙A12345 金额 100.00 元</p>");
        QTest::newRow("table row") << QStringLiteral(
            "<table class=\"lines\"><tr><td>配件品名1号</td><td>PJ001</td><td>12.00</td>"
            "<td>A-01 桑塔纳</td></tr></table>");
        QTest::newRow("bold heading") << QStringLiteral("<p class=\"title\"><b>XS202407 销售单 No.0001</b></p>");
        QTest::newRow("face named in place")
            << QStringLiteral("<p><span style=\"font-family: 'DejaVu Sans Mono'\">VIN LSVAA4182E2000001</span>"
                              " 车架号</p>");
    }

    void latinAndChineseShareTheFace() {
        QFETCH(QString, body);
        TestWorld world;
        const QString source = QString::fromUtf8(*printtemplates::load(world.db(), QStringLiteral("销售单（普通票）")));
        QString error;
        const QString html = bindTemplate((source.left(source.indexOf(QStringLiteral("</head>"))) +
                                           QStringLiteral("</head><body>") + body + QStringLiteral("</body></html>"))
                                              .toUtf8(),
                                          {}, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTextDocument doc;
        doc.setHtml(html);
        usePrintFace(doc);
        const QList<LineFaces> lines = facesOfLines(doc);
        QVERIFY(!lines.isEmpty());
        for (const LineFaces& line : lines) {
            if (line.text.trimmed().isEmpty())
                continue;
            QVERIFY2(line.faces == QStringList{QStringLiteral("WenQuanYi Micro Hei")},
                     qPrintable(line.text + QStringLiteral(": ") + line.faces.join(QStringLiteral(", "))));
        }
    }

    // A character the print face lacks still prints, in a face the template names.
    void charactersTheFaceLacksFallBack() {
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p style=\"font-family: 'DejaVu Sans'\">☺ 满意</p>"));
        usePrintFace(doc);
        const QList<LineFaces> lines = facesOfLines(doc);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].faces.contains(QStringLiteral("WenQuanYi Micro Hei")), qPrintable(lines[0].faces.join(",")));
        QVERIFY2(lines[0].faces.contains(QStringLiteral("DejaVu Sans")), qPrintable(lines[0].faces.join(",")));
    }
};

QTEST_MAIN(PrintFaceTest)
#include "test_print_face.moc"
