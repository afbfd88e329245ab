#pragma once

#include <QString>
#include <QStringView>

// The most the declarations of an element's styles may give it of what
// sizes it, whichever of them apply: for each property the largest value
// any declaration gives, so that no cascade is needed for a height that
// holds the element whole (WholeHeight).  A negative size, which browsers
// drop, gives nothing; a negative margin gives nothing either, as it only
// pulls what follows up.  Read in time linear in the declarations.
class WorstStyle
{
public:
    // A length at most: pixels, and parts of the element's font size and
    // of the width of the block it stands in, which are known where it is
    // laid out.
    struct Length
    {
        double pixels = 0;
        double ems = 0;
        double percent = 0;

        void takeMax(const Length &other);
        void add(const Length &other);
        [[nodiscard]] bool isSet() const { return pixels > 0 || ems > 0 || percent > 0; }
        // In pixels, percentages of width (in pixels).
        [[nodiscard]] double in(double fontSize, double width) const;
    };

    // The viewport of a visitor's window a length in vw or vh may take,
    // each way: the tallest screens' (8K at 100%).
    static constexpr double ViewportPixels = 4320;

    // Just past the string of CSS whose quote stands at `at`, escapes and
    // all; the text's end when it is not closed.
    [[nodiscard]] static qsizetype pastString(QStringView css, qsizetype at);

    // The largest length a custom property (--name) of the text's styles
    // holds, which a value that reads one (var()) may take.
    static void setLargestCustomLength(double pixels);
    // The largest length a custom property's value holds, from the "--"
    // that starts it.
    [[nodiscard]] static double customLengthAt(QStringView text);

    // Edges above and below, and beside; how much wider than what it
    // stands in its negative margins beside may make it.
    Length marginTop, marginBottom, paddingTop, paddingBottom, borderTop, borderBottom;
    Length marginLeft, marginRight, paddingLeft, paddingRight, borderLeft, borderRight;
    Length widening;
    // How far a relative or positioned box moves (by its top and its
    // bottom), and its baseline shifts.
    Length offsetTop, offsetBottom;
    Length verticalShift;
    // A height of its own at most (height, min-height, block size, a flex
    // basis, an intrinsic size kept for it, explicit grid rows and their
    // gaps), and a width set.
    Length height;
    Length width;
    // What each of the boxes it holds may add (a grid's rows and gaps, a
    // flex box's gaps), and the spacing of a table's rows.
    Length perBox;
    Length rowSpacing;
    // The widest a tab of its text may be.
    Length tab;
    // The most its height may be of its width (aspect-ratio).
    double heightPerWidth = 0;

    // Its font size: the largest given in pixels, and the largest part of
    // its parent's.
    double fontPixels = 0;
    double fontFactor = 0;
    // Its line height: the largest in pixels, and the largest part of the
    // font size (a unitless line height, or in ems or percent).
    double lineHeightPixels = 0;
    double lineHeightFactor = 0;
    Length letterSpacing;
    Length wordSpacing;
    Length textIndent;
    // The most it is zoomed.
    double zoom = 0;

    // It may be a block of its own, or stand in a line as a box of its own
    // (an inline block, an inline table...).
    bool block = false;
    bool inlineBox = false;
    // Its width may be its content's (a float, a cell, an inline block, a
    // positioned box), or its boxes may stand side by side (a flex box, a
    // grid, columns).
    bool shrinksToContent = false;
    bool boxesSideBySide = false;
    bool floats = false;
    // Its text may keep its line ends, run from top to bottom, or break
    // inside words.
    bool keepsLineEnds = false;
    bool vertical = false;
    bool breaksWords = false;
    // Its list marker may stand inside its first line.
    bool markerInside = false;
    // What its ::before or ::after adds: characters, an attribute's text,
    // and a picture.
    double generatedCharacters = 0;
    bool generatesAttributeText = false;
    bool generatesPicture = false;

    // Takes the larger of each of its values and other's.
    void take(const WorstStyle &other);

    // Reads a list of declarations ("a: b; c: d"), a style attribute's or
    // a rule's.
    void read(QStringView declarations);
    void readDeclaration(const QString &property, QStringView value);

private:
    void readEdges(const QString &property, QStringView value);
    void readFont(QStringView value);
    void readFontSize(QStringView value);
    void readLineHeight(QStringView value);
    void readDisplay(QStringView value);
    void readContent(QStringView value);
    void readGridRows(QStringView value);
};
