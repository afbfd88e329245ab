#pragma once

#include "ColorValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A formatted text as the text object keeps it, read from and written back to
// the rich-text dialect of the project file (RichTextReader, RichTextWriter),
// turned into HTML by RichTextHtml and edited by the text editor.  Fonts and
// colours are held by value, so the tables of the stored text are a matter of
// the reader and the writer alone.

// Numbers of the stored dialect that its reader and writer share: a link's
// underline, the no-break space, and the range of a Unicode escape's
// signed 16-bit number.
inline constexpr int LinkUnderlineCode = 1280;
inline constexpr char16_t NoBreakSpace = 0x00A0;
inline constexpr int UnicodeRange = 65536;

// The alignment of a paragraph; the numbers are the codes HAlignName takes.
enum class RichTextAlignment : qint16 { Left = 0, Center = 1, Right = 2, Justify = 3 };

enum class RichTextUnderline {
    None,
    Single,
    // The underline the editor gives the text of a link; a page shows the
    // link style in its place.
    Link,
};

enum class RichTextOffset { None, Superscript, Subscript };

// What a character looks like.
struct RichTextFormat
{
    // The size a text has before any size is given: the editor's 8 points.
    static constexpr int DefaultHalfPoints = 16;
    // The size of stored rich text that names none ("\fs" absent): 12
    // points, as every rich-text reader takes it.
    static constexpr int StoredDefaultHalfPoints = 24;
    // The font a text has when the stored one names none.
    static const QString DefaultFontName;

    QString fontName = DefaultFontName;
    int halfPoints = DefaultHalfPoints;
    // None: the automatic colour, the text colour of whatever shows the text.
    std::optional<Colour> colour;
    bool bold = false;
    bool italic = false;
    RichTextUnderline underline = RichTextUnderline::None;
    RichTextOffset offset = RichTextOffset::None;
    // The id of the text object's link the character belongs to; 0 for none.
    qint16 linkId = 0;
    // The address of the hyperlink field the character shows the result of
    // (a text written by another word processor); "" for none.  A link id
    // wins over it.
    QString hyperlink;

    bool operator==(const RichTextFormat &) const = default;
};

// A picture embedded in the text, with its data as stored.
struct RichTextPicture
{
    enum class Format {
        Png,
        Jpeg,
        Dib,       // a device-independent bitmap without its file header
        Bitmap,    // a device-dependent bitmap
        Metafile,  // a Windows or enhanced metafile, or a Macintosh picture
        Unknown,
    };

    Format format = Format::Unknown;
    QByteArray data;
    // The picture's own size: pixels for bitmaps.  0 when not given.
    int sourceWidth = 0;
    int sourceHeight = 0;
    // The size shown, in twips, before scaling.  0 when not given.
    int goalWidth = 0;
    int goalHeight = 0;
    // Scaling in percent.
    int scaleX = 100;
    int scaleY = 100;
    // The editor's size of the picture in pixels, which wins over the others.
    // 0 when not given.
    int wantedWidth = 0;
    int wantedHeight = 0;
    // A device-dependent bitmap's layout.
    int bitsPerPixel = 1;
    int widthBytes = 0;
    // The group as the stored text held it, written back unchanged; "" for a
    // picture made in the editor, which the writer writes from the fields.
    QString rtf;

    bool operator==(const RichTextPicture &) const = default;
};

// An object embedded in the text (another program's document, an equation),
// shown through the picture of its last presentation.
struct RichTextObject
{
    // The program's class name ("Equation.3", "Package").
    QString objectClass;
    // The size shown, in twips; 0 when not given.
    int width = 0;
    int height = 0;
    // The presentation the stored text carries, when it carries one.
    std::optional<RichTextPicture> result;
    // The group as the stored text held it; the writer writes it back as it is.
    QString rtf;

    bool operator==(const RichTextObject &) const = default;
};

// One piece of a paragraph.
struct RichTextItem
{
    enum class Kind { Text, LineBreak, Picture, Object };

    Kind kind = Kind::Text;
    RichTextFormat format;
    // Kind::Text: the characters, tabs included.
    QString text;
    std::optional<RichTextPicture> picture;
    std::optional<RichTextObject> object;

    bool operator==(const RichTextItem &) const = default;
};

struct RichTextParagraph
{
    RichTextAlignment alignment = RichTextAlignment::Left;
    std::vector<RichTextItem> items;
    // The look of the paragraph mark: what an empty paragraph's line has.
    RichTextFormat markFormat;
    // The paragraph ends with a paragraph mark; only the last may not.
    bool ended = true;

    bool operator==(const RichTextParagraph &) const = default;
};

struct RichTextDocument
{
    std::vector<RichTextParagraph> paragraphs;

    // The characters of the text, paragraphs and line breaks as "\n", a
    // picture or an object as U+FFFC.
    QString plainText() const;
    // The ids of the links the text uses, each once, in order of first use.
    QList<qint16> linkIds() const;

    bool operator==(const RichTextDocument &) const = default;
};
