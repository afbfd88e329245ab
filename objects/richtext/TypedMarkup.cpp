#include "TypedMarkup.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Blocks of their own, whose tags break the line they stand in.
const QStringList BlockNames = {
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

// Blocks that hold other blocks only: a line break or a text there
// stands outside everything they show.
const QStringList StructureNames = {
    QStringLiteral("ul"),    QStringLiteral("ol"),    QStringLiteral("dl"),    QStringLiteral("menu"),
    QStringLiteral("dir"),   QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
    QStringLiteral("tfoot"), QStringLiteral("tr"),    QStringLiteral("colgroup"),
};

// Elements that show nothing where they stand: a script, a style sheet.
const QStringList HiddenNames = {QStringLiteral("script"), QStringLiteral("style")};

const QStringList Lists = {QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("menu"), QStringLiteral("dir")};
const QStringList TableSections = {QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot")};
const QStringList Cells = {QStringLiteral("td"), QStringLiteral("th")};

bool isVoid(const QString &name)
{
    return name == QLatin1String("hr") || name == QLatin1String("col");
}

// The tag's name in lower case, and whether it is an end tag.
std::pair<QString, bool> nameOf(const QString &tag)
{
    static const QRegularExpression name(QStringLiteral("^<\\s*(/?)\\s*([A-Za-z][A-Za-z0-9]*)"));
    const QRegularExpressionMatch match = name.match(tag);
    if (!match.hasMatch())
        return {QString(), false};
    return {match.captured(2).toLower(), !match.captured(1).isEmpty()};
}

} // namespace

bool TypedMarkup::opensBlocks(const QString &typed)
{
    static const QRegularExpression blockStart(
        QStringLiteral("<\\s*(address|article|aside|blockquote|center|dd|details|dialog|dir|div|dl|dt|fieldset|"
                       "figcaption|figure|footer|form|h[1-6]|header|hgroup|hr|li|listing|main|menu|nav|ol|p|"
                       "plaintext|pre|section|summary|table|ul|xmp)(?=[\\s/>])"),
        QRegularExpression::CaseInsensitiveOption);
    return blockStart.match(typed).hasMatch();
}

bool TypedMarkup::startsTag(QChar lessThan, QChar next)
{
    const bool asciiLetter = (next >= QLatin1Char('a') && next <= QLatin1Char('z'))
                             || (next >= QLatin1Char('A') && next <= QLatin1Char('Z'));
    return lessThan == QLatin1Char('<')
           && (asciiLetter || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?'));
}

TypedMarkup::TagKind TypedMarkup::kindOf(const QString &tag)
{
    const QString name = nameOf(tag).first;
    if (name.isEmpty())
        return TagKind::Silent;
    if (HiddenNames.contains(name))
        return TagKind::Hidden;
    return BlockNames.contains(name) ? TagKind::Block : TagKind::Inline;
}

void TypedMarkup::take(const QString &tag)
{
    const auto [name, end] = nameOf(tag);
    if (!BlockNames.contains(name))
        return;
    if (end)
        close(name);
    else
        open(name);
}

bool TypedMarkup::holdsText() const
{
    return m_open.empty() || !StructureNames.contains(m_open.back());
}

void TypedMarkup::open(const QString &name)
{
    // What a browser closes by itself when this block opens.
    if (name == QLatin1String("li"))
        closeWithin({name}, Lists);
    else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
        closeWithin({QStringLiteral("dt"), QStringLiteral("dd")}, {QStringLiteral("dl")});
    else if (Cells.contains(name))
        closeWithin(Cells, {QStringLiteral("tr"), QStringLiteral("table")});
    else if (name == QLatin1String("tr"))
        closeWithin({name}, QStringList{QStringLiteral("table")} + TableSections);
    else if (TableSections.contains(name))
        closeWithin(TableSections, {QStringLiteral("table")});
    if (!m_open.empty() && m_open.back() == QLatin1String("p") && name != QLatin1String("table"))
        m_open.pop_back(); // a block closes the paragraph it would stand in (a table only on a standard page)
    if (!isVoid(name))
        m_open.push_back(name);
}

void TypedMarkup::close(const QString &name)
{
    const auto found = std::find(m_open.rbegin(), m_open.rend(), name);
    if (found != m_open.rend())
        m_open.erase(std::next(found).base(), m_open.end());
}

void TypedMarkup::closeWithin(const QStringList &names, const QStringList &stops)
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (stops.contains(*it))
            return;
        if (names.contains(*it)) {
            m_open.erase(std::next(it).base(), m_open.end());
            return;
        }
    }
}
