#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// One cell of a table, as the table page object keeps it and the table grid
// edits it.  A cell of its own spans SizeHor columns and SizeVer rows (both 1
// or more); a covered cell holds in them the offsets back to the cell that
// spans it (both 0 or less, not both 0) and keeps its own values hidden until
// a split frees it again.
struct TableCell
{
    // Line breaks typed by the user are CR LF; the grid's editor marks each
    // line it wrapped with CR CR LF.
    QString Text;
    qint16 LineHeight = DefaultLineHeight; // twips: one line of text in the cell's font
    qint16 LineCount = 1;                  // lines the text takes in the cell's text area
    ::Font Font = DefaultFont();
    Colour ForeColor = 0;
    Colour BackColor = DefaultBackColor;
    qint16 AlignVertical = 0;   // 0 top, 1 middle, 2 bottom
    qint16 AlignHorizontal = 0; // 0 left, 1 centre, 2 right (3 justify in the built page)
    qint16 SizeHor = 1;
    qint16 SizeVer = 1;
    qint16 LinkID = 0; // id in the table's link list; 0 is no link
    // Marked by the grid's multiple selection.  Never stored, copied by
    // CopyCell or handed over: only the grid sets and reads it.
    bool Selected = false;

    static constexpr qint16 DefaultLineHeight = 240;
    static constexpr Colour DefaultBackColor = 0xFFFFFF;
    static ::Font DefaultFont();

    bool operator==(const TableCell &) const = default;

    // A cell of its own, as opposed to a covered one.
    bool IsOwn() const { return SizeHor > 0 && SizeVer > 0; }

    // Takes every value of source but Selected.
    void CopyCell(const TableCell &source);
    // The values of a cell just inserted in place of a copy of its
    // neighbour: no text, one line, no span, no link, no underline; colours,
    // alignment, font and line height stay the neighbour's.
    void MakeNewCell();

    // The cell's record: alignments, back colour, font (name, whole points,
    // bold, italic, underline), fore colour, line count and height, link,
    // spans and text.  The font read is a new font's but for those five.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
};

// The mark of a line the editor wrapped, kept in a cell's text beside the
// user's own line breaks (CR LF).
inline const QString SoftBreak = QStringLiteral("\r\r\n");

// text without the marks of the lines the editor wrapped (every CR CR LF
// removed); the user's own line breaks stay.
QString WithoutSoftBreaks(const QString &text);

// The colour a selected cell is painted in instead of colour: each of red,
// green and blue turned round (255 minus it).
constexpr Colour InvertColor(Colour colour)
{
    return RGBColour(255 - RedOf(colour), 255 - GreenOf(colour), 255 - BlueOf(colour));
}
