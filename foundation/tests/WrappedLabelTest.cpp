/*
 * Checks a label that wraps its text and spaces its lines by a pitch of its own. One test renders
 * the label and counts bands of ink to prove that lines stay apart; the others compare
 * heightForWidth with an expected number of lines times linePitch, so they hold for whatever
 * height the font has.
 */
#include "WrappedLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QFont panelFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

// The bands of rows of the label's picture that hold ink.
int inkBands(QLabel &label)
{
    // One byte per pixel, so a scan line can be searched as plain grey values.
    QImage image(label.size(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    label.render(&image);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        // Only clearly dark pixels are ink; the faint edges of smoothed letters do not join two
        // lines.
        const bool ink = std::any_of(row, row + image.width(), [](uchar grey) { return grey < 160; });
        // Counts a band at its first inked row: rows blank, ink, ink, blank, ink give 2.
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

// Descenders over ascenders: a plain label in the panels' Tahoma lets them
// touch; these lines keep a blank row of pixels between them.
TEST(WrappedLabel, KeepsABlankRowBetweenDescendersAndTheNextLinesAscenders)
{
    WrappedLabel label(QStringLiteral("gpqy gpqy\nldbhk ldbhk"));
    label.setFont(panelFont());
    QPalette black = label.palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(black);
    // The label gets exactly the height it asks for, so both lines are in the picture.
    label.resize(200, label.heightForWidth(200));
    EXPECT_EQ(inkBands(label), 2) << "the lines touch";
    EXPECT_GE(label.linePitch(), QFontMetrics(label.font()).height() + 1);
}

struct HeightCase
{
    const char *name;
    const char *text;
    int width;
    int lines;
};

class WrappedLabelHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(WrappedLabelHeight, IsItsLinesTimesThePitch)
{
    WrappedLabel label(QString::fromUtf8(GetParam().text));
    label.setFont(panelFont());
    EXPECT_EQ(label.heightForWidth(GetParam().width), GetParam().lines * label.linePitch());
    EXPECT_EQ(label.text(), QString::fromUtf8(GetParam().text)) << "the text stays as given";
}

// The empty line between two paragraphs counts as a line, which makes three. A word wider than the
// label is broken inside, here into three lines.
INSTANTIATE_TEST_SUITE_P(
    Table, WrappedLabelHeight,
    testing::Values(HeightCase{"OneLine", "Nota", 300, 1},
                    HeightCase{"ParagraphsAndABlankLine", "Primo paragrafo.\n\nSecondo.", 300, 3},
                    HeightCase{"WrappedAtWords", "parola parola parola parola", 80, 2},
                    HeightCase{"AWordWiderThanTheLine", "Indirizzo_di_posta_elettronica", 60, 3}),
    [](const testing::TestParamInfo<HeightCase> &info) { return std::string(info.param.name); });

} // namespace
