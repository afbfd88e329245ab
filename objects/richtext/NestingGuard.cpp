/*
 * Finds the start tags that would nest a typed text deeper than a given number of levels, without
 * building a tree. tooDeep walks the text once from tag to tag and keeps the open elements in an
 * OpenElements, which copies parser habits that change the depth: siblings closed implicitly,
 * table parts supplied, misnested formatting kept open. A tag past the limit is reported by its
 * position and not opened, so later tags are judged as if it were absent.
 */
#include "NestingGuard.h"

#include "TypedMarkup.h"
#include "TypedToken.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

QSet<QString> setOf(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// Elements whose text holds no tags, up to their end tag.
const QSet<QString> RawTextNames = setOf({"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                                          "noframes"});
// Start tags that close a paragraph open just before them.
const QSet<QString> ParagraphClosers =
    setOf({"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
           "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
           "hgroup", "hr", "li", "dd", "dt", "listing", "main", "menu", "nav", "ol", "p", "pre", "section",
           "summary", "ul"});
const QSet<QString> Headings = setOf({"h1", "h2", "h3", "h4", "h5", "h6"});
const QSet<QString> Cells = setOf({"td", "th"});
const QSet<QString> TableSections = setOf({"tbody", "thead", "tfoot"});
// Where a parser stops looking for the element an end tag closes.
const QSet<QString> ScopeLimits = setOf({"applet", "caption", "html", "marquee", "object", "table", "td", "template",
                                         "th"});
// Tags whose end, misnested, a parser mends by reopening them.
const QSet<QString> Formatting = setOf({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike",
                                        "strong", "tt", "u"});
// Elements of a line: none of them stops that mending.
const QSet<QString> Phrasing = Formatting
                               + setOf({"abbr", "bdi", "bdo", "cite", "data", "dfn", "kbd", "label", "mark", "q",
                                        "rp", "rt", "ruby", "samp", "span", "sub", "sup", "time", "var"});

// The open elements by name, outermost first. Names are compared exactly with the lower-case sets
// above, so they must come in lower case.
class OpenElements
{
public:
    [[nodiscard]] qsizetype depth() const { return qsizetype(m_names.size()); }

    void start(const QString &name)
    {
        // Before the void check, as a void tag can close something too: hr ends an open p though
        // it adds no level.
        closeSiblingOf(name);
        if (TypedMarkup::isVoid(name))
            return;
        // The elements a parser puts around a cell or a row typed without them.
        if (Cells.contains(name) && !topIs({QStringLiteral("tr")}))
            m_names << QStringLiteral("tbody") << QStringLiteral("tr");
        else if (name == QLatin1String("tr") && !topIn(TableSections))
            m_names << QStringLiteral("tbody");
        // A td typed straight in a table adds three levels: tbody, tr and td. So a cell let in one
        // level below the limit leaves the depth two above it.
        m_names << name;
    }

    void end(const QString &name)
    {
        for (qsizetype at = m_names.size() - 1; at >= 0; --at) {
            if (m_names[at] == name) {
                // With b and div open, the end of b leaves both counted, since a parser would
                // reopen b inside the div; with b and span open it drops both.
                if (!Formatting.contains(name) || !specialAbove(at))
                    m_names.resize(at);
                return;
            }
            // Tested after the name, so a td's own end tag closes it, while the end of a div
            // outside the cell changes nothing.
            if (ScopeLimits.contains(m_names[at]))
                return;
        }
    }

private:
    bool topIs(std::initializer_list<QString> names) const
    {
        return !m_names.isEmpty() && std::find(names.begin(), names.end(), m_names.last()) != names.end();
    }
    bool topIn(const QSet<QString> &names) const { return !m_names.isEmpty() && names.contains(m_names.last()); }

    bool specialAbove(qsizetype at) const
    {
        return std::any_of(m_names.begin() + at + 1, m_names.end(),
                           [](const QString &name) { return !Phrasing.contains(name); });
    }

    void popIf(bool closes)
    {
        if (closes)
            m_names.removeLast();
    }

    void closeSiblingOf(const QString &name)
    {
        // Runs first, so that an li typed after an li holding an open p closes the p and then
        // finds the li on top.
        popIf(ParagraphClosers.contains(name) && topIs({QStringLiteral("p")}));
        if (name == QLatin1String("li"))
            popIf(topIs({QStringLiteral("li")}));
        else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
            popIf(topIs({QStringLiteral("dt"), QStringLiteral("dd")}));
        else if (Headings.contains(name))
            popIf(topIn(Headings));
        else if (name == QLatin1String("option") || name == QLatin1String("optgroup"))
            popIf(topIs({QStringLiteral("option")}));
        else if (Cells.contains(name) || name == QLatin1String("tr") || TableSections.contains(name)) {
            // From the inside out, each step uncovering the next: with tbody, tr and td open, a
            // new tr closes td and tr, a new tbody all three.
            popIf(topIn(Cells));
            popIf(!Cells.contains(name) && topIs({QStringLiteral("tr")}));
            popIf(TableSections.contains(name) && topIn(TableSections));
        } else if (name == QLatin1String("a") || name == QLatin1String("nobr"))
            popIf(topIs({name}));
    }

    QStringList m_names;
};

// Where the end tag that ends a raw text element's text starts, or -1.
qsizetype rawTextEnd(const QString &typed, qsizetype from, const QString &name)
{
    return typed.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
}

} // namespace

std::vector<qsizetype> NestingGuard::tooDeep(const QString &typed, int levels)
{
    std::vector<qsizetype> deep;
    OpenElements open;
    for (qsizetype at = typed.indexOf(QLatin1Char('<')); at >= 0; at = typed.indexOf(QLatin1Char('<'), at)) {
        const qsizetype start = at;
        const TypedToken token = TypedToken::at(typed, start);
        if (!token.complete())
            break;
        if (token.kind == TypedToken::Kind::Text) {
            // Stepping past this sign keeps the search from finding it again for ever.
            ++at;
            continue;
        }
        at = token.end;
        if (token.kind == TypedToken::Kind::EndTag) {
            open.end(token.name);
        } else if (token.kind == TypedToken::Kind::StartTag) {
            if (token.name == QLatin1String("plaintext"))
                break; // no tag follows
            if (RawTextNames.contains(token.name)) {
                // Raw text elements are never opened, so the end tag found here changes nothing
                // when end gets it.
                at = rawTextEnd(typed, at, token.name);
                if (at < 0)
                    break;
            } else if (open.depth() >= levels && !TypedMarkup::isVoid(token.name)) {
                // With levels 2, the tags b, i and u typed in a row report the u, at offset 6.
                deep.push_back(start);
            } else {
                open.start(token.name);
            }
        }
    }
    return deep;
}
