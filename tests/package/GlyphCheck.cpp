// Lays out each line of a UTF-8 text file in the application's font, as Qt
// draws the program's menus and dialogs, and names the lines in which a
// character found a glyph in no font: Qt draws those as empty boxes.
// Exit status 0 when every character has a glyph, 1 when one has none, 2 on
// a wrong call. Fonts are whatever fontconfig offers (FONTCONFIG_FILE).
//   dolmi_glyph_check TEXT_FILE
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

#include <cstdio>

namespace
{
// How many characters of the line Qt has no glyph for (glyph index 0);
// nGlyphs counts the glyphs laid out.
int CountMissingGlyphs(const QString& strLine, int& nGlyphs)
{
    QTextLayout layout(strLine, QGuiApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int nMissing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 nGlyph : run.glyphIndexes())
        {
            ++nGlyphs;
            nMissing += nGlyph == 0 ? 1 : 0;
        }
    return nMissing;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fputs("usage: dolmi_glyph_check TEXT_FILE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 2;
    }
    int nLines = 0;
    int nBad = 0;
    int nGlyphs = 0;
    for (const QString& strLine : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
    {
        ++nLines;
        if (const int nMissing = CountMissingGlyphs(strLine, nGlyphs); nMissing > 0)
        {
            std::printf("%d without a glyph: %s\n", nMissing, qPrintable(strLine));
            ++nBad;
        }
    }
    std::printf("%d of %d texts drawn whole (%d glyphs) in %s\n", nLines - nBad, nLines, nGlyphs,
                qPrintable(QGuiApplication::font().family()));
    return nGlyphs > 0 && nBad == 0 ? 0 : 1;
}
