#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "support/TestPlatform.h"
#include "widgets/DialogUnits.h"

using namespace lark;

namespace {

const QString punctuationFamily = QStringLiteral("Lark Dialog Punctuation");

struct LaidOut {
    QList<QGlyphRun> runs;
    qreal height = 0;
};

LaidOut layOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.height()};
}

}  // namespace

// The full-width colon of the captions comes from the face the window carries, whatever the
// system has installed: no CJK face is read in for it, it is never a box, and it never makes a
// caption's line taller than its words (the captions' heights are fixed in dialog units).
class DialogFontTest : public QObject {
    Q_OBJECT

private slots:
    void theSystemsSansStaysTheTextFace()
    {
        const QFont font = DialogUnits::dialogFont();
        QVERIFY(QFontInfo(font).family() != punctuationFamily);
        QCOMPARE(font.pointSize(), 8);
    }

    void theCaptionColonIsDrawnFromTheWindowsOwnFace_data()
    {
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << QStringLiteral("CPI Levels");
        QTest::newRow("German") << QStringLiteral("CPI-Stufen");
        QTest::newRow("Chinese") << QStringLiteral("CPI 档位");
    }

    void theCaptionColonIsDrawnFromTheWindowsOwnFace()
    {
        QFETCH(QString, words);
        const QFont font = DialogUnits::dialogFont();
        const LaidOut caption = layOut(words + QChar(0xFF1A), font);
        int colonGlyphs = 0;
        for (const QGlyphRun& run : caption.runs) {
            if (run.rawFont().familyName() == punctuationFamily)
                colonGlyphs += int(run.glyphIndexes().size());
        }
        QCOMPARE(colonGlyphs, 1);
        QCOMPARE(caption.height, layOut(words, font).height);
    }
};

int main(int argc, char** argv)
{
    lark::test::useOffscreenByDefault();
    QApplication app(argc, argv);
    DialogFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DialogFontTest.moc"
