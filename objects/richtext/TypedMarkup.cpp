/*
 * Sorts HTML element names by how their tags behave in a text: what they show where they stand,
 * whether they hold blocks rather than lines of text, and whether they take any content. Each
 * answer is a lookup in constant sets of names, and the three questions are independent, so one
 * name may be in several sets: "hr" is both a block and void. The lookups match case, so names
 * must come in lower case: "DIV" would count as inline.
 */
#include "TypedMarkup.h"

#include <QSet>

namespace {

// Blocks of their own, whose tags break the line they stand in.
const QSet<QString> BlockNames = {
    QStringLiteral("address"),  QStringLiteral("article"),  QStringLiteral("aside"),      QStringLiteral("blockquote"),
    QStringLiteral("center"),   QStringLiteral("dd"),       QStringLiteral("details"),    QStringLiteral("dialog"),
    QStringLiteral("dir"),      QStringLiteral("div"),      QStringLiteral("dl"),         QStringLiteral("dt"),
    QStringLiteral("fieldset"), QStringLiteral("figcaption"), QStringLiteral("figure"),   QStringLiteral("footer"),
    QStringLiteral("form"),     QStringLiteral("h1"),       QStringLiteral("h2"),         QStringLiteral("h3"),
    QStringLiteral("h4"),       QStringLiteral("h5"),       QStringLiteral("h6"),         QStringLiteral("header"),
    QStringLiteral("hgroup"),   QStringLiteral("hr"),       QStringLiteral("li"),         QStringLiteral("listing"),
    QStringLiteral("main"),     QStringLiteral("menu"),     QStringLiteral("nav"),        QStringLiteral("ol"),
    QStringLiteral("p"),        QStringLiteral("plaintext"), QStringLiteral("pre"),       QStringLiteral("section"),
    QStringLiteral("summary"),  QStringLiteral("table"),    QStringLiteral("ul"),         QStringLiteral("xmp"),
    // The parts of a table.
    QStringLiteral("caption"),  QStringLiteral("colgroup"), QStringLiteral("col"),        QStringLiteral("thead"),
    QStringLiteral("tbody"),    QStringLiteral("tfoot"),    QStringLiteral("tr"),         QStringLiteral("td"),
    QStringLiteral("th"),
};

// Each of these is in BlockNames too. The items and cells inside them ("li", "dd", "td",
// "caption") are left out, as they hold text themselves.
const QSet<QString> StructureNames = {
    QStringLiteral("ul"),    QStringLiteral("ol"),    QStringLiteral("dl"),    QStringLiteral("menu"),
    QStringLiteral("dir"),   QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
    QStringLiteral("tfoot"), QStringLiteral("tr"),    QStringLiteral("colgroup"),
};

// Elements that take no content and no end tag. "image" is here because an HTML parser reads that
// start tag as "img".
const QSet<QString> VoidNames = {
    QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("basefont"), QStringLiteral("bgsound"),
    QStringLiteral("br"),    QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("frame"),
    QStringLiteral("hr"),    QStringLiteral("image"), QStringLiteral("img"),      QStringLiteral("input"),
    QStringLiteral("keygen"), QStringLiteral("link"), QStringLiteral("meta"),     QStringLiteral("param"),
    QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr"),
};

// Elements that show nothing where they stand: a script, a style sheet.
const QSet<QString> HiddenNames = {QStringLiteral("script"), QStringLiteral("style")};

} // namespace

TypedMarkup::TagKind TypedMarkup::kindOf(const QString &name)
{
    if (HiddenNames.contains(name))
        return TagKind::Hidden;
    // A name in neither set, even an unknown or empty one, is inline: "b" and "foo" alike. Silent
    // is never returned here.
    return BlockNames.contains(name) ? TagKind::Block : TagKind::Inline;
}

bool TypedMarkup::holdsOnlyBlocks(const QString &name)
{
    return StructureNames.contains(name);
}

bool TypedMarkup::isVoid(const QString &name)
{
    return VoidNames.contains(name);
}
