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
#include <QPainterPath>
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

    // Every character of a document is drawn: the glyph each one is laid
    // out with has an outline (a face that maps a character to an empty
    // glyph prints a blank while the PDF's text still names the character).
    // The rows mix the symbols part names carry with full-width and Latin
    // punctuation, in a delivered template's style.
    void everyCharacterIsDrawn_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("symbols") << QStringLiteral("防冻液-45℃4L 地面12㎡ №0012 ±0.5mm Φ20 ×2 ≤3 ㎏ ㎜ ℉");
        QTest::newRow("full-width") << QStringLiteral("（全角）！，。；：？“引号”【方括号】《书名》％＃＆￥");
        QTest::newRow("Latin punctuation") << QStringLiteral("a,b;c:d!e?f(g)h[i]{j}<k>'l'\"m\"@#$%^&*_+=/\\|~`");
    }
    void everyCharacterIsDrawn() {
        QFETCH(QString, text);
        TestWorld world;
        const QString source = QString::fromUtf8(*printtemplates::load(world.db(), QStringLiteral("销售单（普通票）")));
        QString error;
        const QString html =
            bindTemplate((source.left(source.indexOf(QStringLiteral("</head>"))) + QStringLiteral("</head><body><p>") +
                          htmlEscape(text) + QStringLiteral("</p></body></html>"))
                             .toUtf8(),
                         {}, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTextDocument doc;
        doc.setHtml(html);
        usePrintFace(doc);
        doc.setTextWidth(2000);
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        // Each character here is one glyph; a blank one has no outline.
        int drawn = 0;
        QStringList blank;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            layout->blockBoundingRect(block);
            const QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                for (const QGlyphRun& run : lines->lineAt(i).glyphRuns()) {
                    for (const quint32 glyph : run.glyphIndexes()) {
                        if (glyph != 0 && !run.rawFont().pathForGlyph(glyph).isEmpty())
                            ++drawn;
                        else
                            blank << run.rawFont().familyName() + QStringLiteral(" #") + QString::number(glyph);
                    }
                }
            }
        }
        const QString printed = QString(text).remove(QLatin1Char(' '));
        QVERIFY2(drawn == printed.size(), qPrintable(QStringLiteral("%1 of %2 characters drawn; blank glyphs: %3")
                                                         .arg(drawn)
                                                         .arg(printed.size())
                                                         .arg(blank.join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(PrintFaceTest)
#include "test_print_face.moc"
