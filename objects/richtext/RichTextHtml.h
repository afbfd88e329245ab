#pragma once

#include "RichTextDocument.h"
#include "TypedPiece.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class BuildContext;
class ImageSurface;

// What converting a text gave: its HTML and the files it wrote for it.
struct ConvertedText
{
    // Paragraphs of spans, ending with CR LF.
    QString html;
    // The pictures written, as the HTML names them ("images/home_0_00_00.jpg").
    QStringList files;

    bool operator==(const ConvertedText &) const = default;
};

// Whether markup typed into the text reaches the page as markup (the text
// object's HTMLEnabled) or is shown as the characters typed.
enum class TextMarkup { Encoded, Kept };

// Turns a text object's rich text into the HTML of its content.
//
// Paragraphs of one alignment make one <p style="text-align:...">, a
// paragraph mark inside it a <br>; an empty paragraph mark before a change of
// alignment writes nothing.  Each run of text sits in a span naming its font
// size, font and colour ("font:10pt Arial; color:#000000"; the automatic
// colour is black; with a line height given, "font:10pt Arial;
// line-height:15px; color:#000000"), inside it a link's anchor and then <b>, <i>, <u>, <sup>,
// <sub> in that order, each opened where the formatting starts and closed
// where it ends, so the HTML is always balanced.  A hyperlink field's result
// is an anchor to the field's address (<a href="ADDRESS">).  Text is encoded with
// HTMLEncode (keeping markup for TextMarkup::Kept); characters that the
// site's code page cannot hold become numeric character references; tabs
// become blanks.  Kept markup that opens blocks of its own (lists, headings,
// paragraphs...) puts the whole text in <div style="display:flow-root;
// font-family:'Times New Roman'; line-height:1.125; padding-bottom:1px">,
// where every browser gives the blocks their margins and the lines of the
// page's own font alike.  The typed blocks are written as typed: the text
// around them stands in paragraphs, and a paragraph mark is a <br> only
// between two pieces of a line, never next to a block or between a list's
// items or a table's rows.  Kept markup stands on its own (TypedFragment):
// what it leaves open is closed at its end, a tag that closes nothing it
// opened is left out, and the text of a script or a style sheet is written
// as typed, its lines ended by line feeds; such a text is written piece by
// piece, its lines in paragraphs, even where it opens no block.
//
// Pictures and objects become files in "images" of the running build's
// output folder, named after the stem given, "_" and a counter of at least
// two digits shared by both kinds, all in lower case; the HTML gets
// " <img src="images/NAME" height="H" width="W" border="0" galleryimg="no"
// style="vertical-align:bottom"> ".
// A picture is written as JPEG at the imaging surface's default quality, in
// the size the text shows it; an object as GIF from the presentation picture
// it carries, its transparent parts transparent.  A picture or object that
// cannot be drawn (a metafile, an equation, an object without a picture) gets
// a small placeholder picture and a warning of kind TextPicture; a file that
// cannot be written is left out of the text, with a failure of the build.
// Nothing else in a text can fail.
class RichTextHtml
{
public:
    // The opening anchor tag of the link with that id ("<a class=...>"), or
    // none when the text object has no such link; such a link then opens
    // "<a href="#">".  Asked once per id and conversion.
    using LinkAnchor = std::function<std::optional<QString>(qint16 id)>;

    // The pictures go through context (names, output paths, failures and
    // warnings) and the JPEGs through surface, which each picture borrows
    // and leaves empty.
    RichTextHtml(BuildContext &context, ImageSurface &surface, LinkAnchor linkAnchor);
    RichTextHtml(const RichTextHtml &) = delete;
    RichTextHtml &operator=(const RichTextHtml &) = delete;

    // The height in pixels of one line of text in a font
    // ("font:10pt Arial"), as the measurer lays it out; 0 when unknown.
    using LineHeight = std::function<int(const QString &font)>;

    // Gives every span its font's normal line height outright, and <sup>
    // and <sub> a normal line height of their own, so that every browser
    // lays lines out as the measurer does: left alone, some lay a line out
    // at the exact height of the font's metrics, others round them to whole
    // pixels.  A text that keeps its typed markup keeps normal line heights.
    void setLineHeight(LineHeight lineHeight) { m_lineHeight = std::move(lineHeight); }

    // Pictures and objects are drawn no wider than width pixels (the box
    // the text shows in; 0, the default: any width) and never with more
    // than RichTextPictures::MaxDrawnPixels, whatever size the text declares.
    void setMaxPictureWidth(int width) { m_maxPictureWidth = width; }

    // pictureStem names the text's pictures: the page key, "_" and the text
    // object's key.
    [[nodiscard]] ConvertedText convert(const QString &rtf, const QString &pictureStem, TextMarkup markup);
    [[nodiscard]] ConvertedText convert(const RichTextDocument &document, const QString &pictureStem,
                                        TextMarkup markup);

private:
    // The text converted, the generic families of what was typed as typed.
    [[nodiscard]] ConvertedText converted(const RichTextDocument &document, const QString &pictureStem,
                                          TextMarkup markup);

    enum class Tag { Bold, Italic, Underline, Superscript, Subscript };
    // Whether reaching a format opens what it needs, or only closes what it
    // does not want (before a line break, which shows no formatting).
    enum class Opening { Open, CloseOnly };
    // Whether a run of text stands in a span of its format, or shows in
    // the font of the typed block it stands in.
    enum class Spans { Open, None };

    // What a piece puts where it stands.
    enum class Shows { Nothing, Line, Block, End };

    // One run of paragraphs of one alignment, without the <p> around it.
    QString ConvertRtfRun(const std::vector<const RichTextParagraph *> &paragraphs, bool lastRun);
    // A text whose typed markup opens blocks: the blocks as typed, the text
    // around them in paragraphs of their alignment.
    // rooted: the text stands in a formatting root of its own; else in the
    // cell of the page's box, and all of it in paragraphs.
    QString convertTypedBlocks(const std::vector<TypedPiece> &pieces, bool rooted);
    static Shows showsOf(const TypedPiece &piece);
    // For every piece, what the next piece that shows something puts.
    static std::vector<Shows> nextShown(const std::vector<TypedPiece> &pieces);
    void typedLine(const TypedPiece &piece, bool insideBlock);
    void typedHidden(const TypedPiece &piece, bool insideBlock);
    void typedMark(const TypedPiece &piece, bool insideBlock, bool holdsText, Shows next);
    void openParagraph(RichTextAlignment alignment);
    void closeParagraph();
    void item(const RichTextItem &item);
    QString openTag(int tag) const;
    bool givesLineHeights() const;
    QString spanStyle(const RichTextFormat &format);
    void reach(const RichTextFormat &format, Opening opening, Spans spans = Spans::Open);
    void closeTags(size_t keep);
    void closeLink();
    void closeAll();
    QString anchorFor(qint16 id);
    QString text(const QString &characters) const;

    QString SaveRtfPicture(const RichTextPicture &picture, const QString &stem);
    QString SaveRtfObject(const RichTextObject &object, const QString &stem);
    QString placeholder(const QString &stem, const QString &reason);
    QString nextStem();

    BuildContext &m_context;
    ImageSurface &m_surface;
    LinkAnchor m_linkAnchor;
    int m_maxPictureWidth = 0;
    LineHeight m_lineHeight;

    // The conversion under way.
    TextMarkup m_markup = TextMarkup::Encoded;
    QString m_stem;
    int m_pictureCount = 0;
    QStringList m_files;
    std::map<qint16, QString> m_anchors;
    QString m_out;
    bool m_spanOpen = false;
    QString m_spanStyle;
    qint16 m_link = 0;
    QString m_hyperlink;
    std::vector<Tag> m_tags;
    // Of a text with typed blocks: the paragraph of the text around them
    // that is open, and what was written last.
    std::optional<RichTextAlignment> m_paragraph;
    Shows m_lastShown = Shows::Nothing;
    bool m_rooted = false;
};
