#include "TypedFontFamilies.h"

#include "CssScanning.h"
#include "TypedToken.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace TypedFontFamilies {

namespace {

using CssScanning::nextStop;
using CssScanning::pastCommentOrString;

// A replacement of the text from start to end.
struct Edit
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

using Edits = std::vector<Edit>;

// Family names of several words need no quotes as a sequence of names,
// which lets them stand in an attribute's value whatever its quotes.
const QString SerifFace = QStringLiteral("Times New Roman");
const QString SansSerifFace = QStringLiteral("Arial");
const QString MonospacedFace = QStringLiteral("Courier New");

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('\\') || c.unicode() >= 0x80;
}

bool isNameCharacter(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

// The name from at on, escapes as they stand.
qsizetype nameEnd(const QString &css, qsizetype at, qsizetype to)
{
    while (at < to && isNameCharacter(css[at]))
        at += css[at] == QLatin1Char('\\') ? 2 : 1;
    return std::min(at, to);
}

// Every generic family named in the value from from to to.  A name that
// calls a function (var(), local()) is no family; what the function is
// handed may be.
void editValue(const QString &css, qsizetype from, qsizetype to, Edits &edits)
{
    qsizetype at = from;
    while (at < to) {
        const qsizetype past = pastCommentOrString(css, at, to);
        if (past != at) {
            at = past;
            continue;
        }
        const QChar c = css[at];
        if (c == QLatin1Char('#') || c.isDigit()) {
            // A colour, or a number and its unit.
            at = nameEnd(css, at + 1, to);
            continue;
        }
        if (!isNameStart(c)) {
            ++at;
            continue;
        }
        const qsizetype end = nameEnd(css, at, to);
        const bool function = end < to && css[end] == QLatin1Char('(');
        const QString face = function ? QString() : siteFaceFor(css.mid(at, end - at));
        if (!face.isEmpty())
            edits.push_back({at, end, face});
        at = std::max(end, at + 1);
    }
}

bool namesFaces(const QString &property)
{
    return property.compare(QLatin1String("font-family"), Qt::CaseInsensitive) == 0
           || property.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0
           // A custom property holds what a font-family or a font may take.
           || property.startsWith(QLatin1String("--"));
}

qsizetype pastBlanks(const QString &css, qsizetype at, qsizetype to)
{
    while (at < to) {
        const qsizetype past = pastCommentOrString(css, at, to);
        if (past != at && css[at] == QLatin1Char('/')) {
            at = past;
        } else if (css[at].isSpace() || css[at] == QLatin1Char(';')) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

// The declarations of a block (or of a style attribute) from from on, and
// the rules nested in it: where the block ends, past its "}", or to.  The
// values are edited only where rewrite says so.
qsizetype editDeclarations(const QString &css, qsizetype from, qsizetype to, bool rewrite, Edits &edits)
{
    qsizetype at = from;
    for (;;) {
        at = pastBlanks(css, at, to);
        if (at >= to)
            return to;
        if (css[at] == QLatin1Char('}'))
            return at + 1;
        const qsizetype end = nextStop(css, at, to, QLatin1StringView(";{}"));
        if (end < to && css[end] == QLatin1Char('{')) {
            at = editDeclarations(css, end + 1, to, rewrite, edits);
            continue;
        }
        const qsizetype colon = nextStop(css, at, end, QLatin1StringView(":"));
        if (rewrite && colon < end && namesFaces(css.mid(at, colon - at).trimmed()))
            editValue(css, colon + 1, end, edits);
        at = end;
    }
}

// The at-rules whose block holds rules, whose declarations a page applies.
bool holdsRules(const QString &atRule)
{
    static const QStringList groups{QStringLiteral("media"),     QStringLiteral("supports"),
                                    QStringLiteral("layer"),     QStringLiteral("container"),
                                    QStringLiteral("document"),  QStringLiteral("-moz-document"),
                                    QStringLiteral("scope"),     QStringLiteral("starting-style")};
    return groups.contains(atRule, Qt::CaseInsensitive);
}

// The rules of a style sheet, or of a block of rules, from from on: where
// the block ends, past its "}", or to.
qsizetype editRules(const QString &css, qsizetype from, qsizetype to, Edits &edits)
{
    qsizetype at = from;
    for (;;) {
        at = pastBlanks(css, at, to);
        // The markers of a comment of old pages stand for blanks.
        while (at < to
               && (QStringView(css).mid(at).startsWith(QLatin1String("<!--"))
                   || QStringView(css).mid(at).startsWith(QLatin1String("-->"))))
            at = pastBlanks(css, at + (css[at] == QLatin1Char('<') ? 4 : 3), to);
        if (at >= to)
            return to;
        if (css[at] == QLatin1Char('}'))
            return at + 1;
        const qsizetype end = nextStop(css, at, to, QLatin1StringView(";{}"));
        if (end >= to)
            return to;
        if (css[end] == QLatin1Char(';')) {
            at = end + 1;
            continue;
        }
        if (css[end] == QLatin1Char('}'))
            return end + 1;
        if (css[at] == QLatin1Char('@')) {
            const QString atRule = css.mid(at + 1, nameEnd(css, at + 1, end) - at - 1);
            // A face declared in the text keeps its name, and so does
            // whatever else an at-rule declares.
            at = holdsRules(atRule) ? editRules(css, end + 1, to, edits)
                                    : editDeclarations(css, end + 1, to, false, edits);
            continue;
        }
        at = editDeclarations(css, end + 1, to, true, edits);
    }
}

// An attribute's value with its character references read, and where each
// of its characters stood in the value as typed (one more: its end).
struct ReadValue
{
    QString text;
    std::vector<qsizetype> typedAt;
};

QChar referenced(const QString &name)
{
    static const QHash<QString, QChar> named{
        {QStringLiteral("quot"), QLatin1Char('"')},   {QStringLiteral("apos"), QLatin1Char('\'')},
        {QStringLiteral("amp"), QLatin1Char('&')},    {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},     {QStringLiteral("semi"), QLatin1Char(';')},
        {QStringLiteral("colon"), QLatin1Char(':')},  {QStringLiteral("comma"), QLatin1Char(',')},
        {QStringLiteral("lpar"), QLatin1Char('(')},   {QStringLiteral("rpar"), QLatin1Char(')')},
        {QStringLiteral("lcub"), QLatin1Char('{')},   {QStringLiteral("rcub"), QLatin1Char('}')},
        {QStringLiteral("sol"), QLatin1Char('/')},    {QStringLiteral("bsol"), QLatin1Char('\\')},
        {QStringLiteral("ast"), QLatin1Char('*')},    {QStringLiteral("num"), QLatin1Char('#')},
        {QStringLiteral("hyphen"), QLatin1Char('-')}, {QStringLiteral("period"), QLatin1Char('.')},
        {QStringLiteral("nbsp"), QChar(0xA0)}};
    if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
        bool read = false;
        const uint code = name.at(1).toLower() == QLatin1Char('x') ? name.mid(2).toUInt(&read, 16)
                                                                    : name.mid(1).toUInt(&read, 10);
        return read && code > 0 && code < 0xFFFF ? QChar(char16_t(code)) : QChar(QChar::ReplacementCharacter);
    }
    // Any other named character is a letter of a name, as far as a family
    // list goes.
    return named.value(name, QChar(QChar::ReplacementCharacter));
}

ReadValue readValue(const QString &typed)
{
    ReadValue value;
    qsizetype at = 0;
    while (at < typed.size()) {
        // A reference is a few characters long: its ";" is looked for no further.
        const qsizetype semicolon =
            typed[at] == QLatin1Char('&') ? QStringView(typed).mid(at, 14).indexOf(QLatin1Char(';')) + at : -1;
        const QString name = semicolon > at + 1 && semicolon - at <= 12 ? typed.mid(at + 1, semicolon - at - 1)
                                                                         : QString();
        value.typedAt.push_back(at);
        if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'#'; })) {
            value.text += referenced(name);
            at = semicolon + 1;
        } else {
            value.text += typed[at++];
        }
    }
    value.typedAt.push_back(typed.size());
    return value;
}

// The edits of an attribute's value as typed, from its edits as read.
void editTypedValue(const ReadValue &value, qsizetype valueStart, const Edits &read, Edits &edits)
{
    for (const Edit &edit : read)
        edits.push_back({valueStart + value.typedAt[size_t(edit.start)], valueStart + value.typedAt[size_t(edit.end)],
                         edit.text});
}

QString edited(const QString &text, Edits edits)
{
    if (edits.empty())
        return text;
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start < b.start; });
    QString out;
    out.reserve(text.size() + qsizetype(edits.size()) * 16);
    qsizetype at = 0;
    for (const Edit &edit : edits) {
        if (edit.start < at)
            continue;
        out += QStringView(text).mid(at, edit.start - at);
        out += edit.text;
        at = edit.end;
    }
    out += QStringView(text).mid(at);
    return out;
}

// The attributes of the start tag at lessThan that name faces, edited.
void editAttributes(const QString &html, qsizetype lessThan, const QString &tag, Edits &edits)
{
    for (const TypedToken::AttributePlace &place : TypedToken::attributePlacesAt(html, lessThan)) {
        const bool style = place.name == QLatin1String("style");
        if (!style && place.name != QLatin1String("font-family")
            && !(tag == QLatin1String("font") && place.name == QLatin1String("face")))
            continue;
        qsizetype at = place.start + place.name.size();
        while (at < place.end && TypedToken::isBlank(html[at]))
            ++at;
        if (at >= place.end || html[at] != QLatin1Char('='))
            continue;
        ++at;
        while (at < place.end && TypedToken::isBlank(html[at]))
            ++at;
        const bool quoted = at < place.end && (html[at] == QLatin1Char('"') || html[at] == QLatin1Char('\''));
        const qsizetype start = quoted ? at + 1 : at;
        const qsizetype end = quoted && place.end > start && html[place.end - 1] == html[at] ? place.end - 1 : place.end;
        const ReadValue value = readValue(html.mid(start, end - start));
        Edits read;
        if (style)
            editDeclarations(value.text, 0, value.text.size(), true, read);
        else
            editValue(value.text, 0, value.text.size(), read);
        if (read.empty())
            continue;
        if (quoted) {
            editTypedValue(value, start, read, edits);
        } else {
            // A face of several words needs the value quoted; a value
            // without quotes holds none.
            Edits inValue;
            editTypedValue(value, 0, read, inValue);
            edits.push_back({start, end, QLatin1Char('"') + edited(html.mid(start, end - start), inValue) + QLatin1Char('"')});
        }
    }
}

// How the text of an element that holds no markup ends, for those that do.
std::optional<TypedToken::RawText> rawTextOf(const QString &tag)
{
    static const QStringList upToEndTag{QStringLiteral("style"),    QStringLiteral("textarea"), QStringLiteral("title"),
                                        QStringLiteral("xmp"),      QStringLiteral("iframe"),   QStringLiteral("noembed"),
                                        QStringLiteral("noframes"), QStringLiteral("noscript")};
    if (tag == QLatin1String("script"))
        return TypedToken::RawText::Script;
    if (tag == QLatin1String("plaintext"))
        return TypedToken::RawText::Endless;
    if (upToEndTag.contains(tag))
        return TypedToken::RawText::UpToEndTag;
    return std::nullopt;
}

} // namespace

QString siteFaceFor(const QString &generic)
{
    static const QHash<QString, QString> faces{
        {QStringLiteral("serif"), SerifFace},
        {QStringLiteral("ui-serif"), SerifFace},
        {QStringLiteral("sans-serif"), SansSerifFace},
        {QStringLiteral("ui-sans-serif"), SansSerifFace},
        {QStringLiteral("system-ui"), SansSerifFace},
        {QStringLiteral("ui-rounded"), SansSerifFace},
        // Browsers draw these in faces that differ most from system to
        // system; the site's plainest one at least keeps their size.
        {QStringLiteral("cursive"), SansSerifFace},
        {QStringLiteral("fantasy"), SansSerifFace},
        {QStringLiteral("monospace"), MonospacedFace},
        {QStringLiteral("ui-monospace"), MonospacedFace},
    };
    return faces.value(generic.toLower());
}

QString withSiteFaces(const QString &html)
{
    Edits edits;
    qsizetype at = 0;
    for (;;) {
        const qsizetype lessThan = html.indexOf(QLatin1Char('<'), at);
        if (lessThan < 0)
            break;
        const TypedToken token = TypedToken::at(html, lessThan);
        if (!token.complete())
            break;
        if (token.kind == TypedToken::Kind::Text) {
            at = lessThan + 1;
            continue;
        }
        at = token.end;
        if (token.kind != TypedToken::Kind::StartTag)
            continue;
        editAttributes(html, lessThan, token.name, edits);
        const std::optional<TypedToken::RawText> raw = rawTextOf(token.name);
        if (!raw)
            continue;
        const qsizetype end = TypedToken::rawTextEnd(html, at, token.name, *raw);
        if (token.name == QLatin1String("style"))
            editRules(html, at, end, edits);
        at = end;
    }
    return edited(html, std::move(edits));
}

} // namespace TypedFontFamilies
