#include "TypedToken.h"

#include <QSet>

#include <algorithm>

namespace {

bool startsTagName(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isTagBlank(QChar c)
{
    return TypedToken::isBlank(c);
}

// Just past the first ">" from `from`, or -1.
qsizetype pastGreaterThan(const QString &typed, qsizetype from)
{
    const qsizetype found = typed.indexOf(QLatin1Char('>'), from);
    return found < 0 ? -1 : found + 1;
}

// A comment's end, its "<!--" just before `from`: "-->" (more dashes may
// stand before the ">") or "--!>"; "<!-->" and "<!--->" end at once.
qsizetype pastCommentEnd(const QString &typed, qsizetype from)
{
    const QStringView text(typed);
    if (text.mid(from).startsWith(QLatin1Char('>')))
        return from + 1;
    if (text.mid(from).startsWith(QLatin1String("->")))
        return from + 2;
    for (qsizetype dashes = typed.indexOf(QLatin1String("--"), from); dashes >= 0;
         dashes = typed.indexOf(QLatin1String("--"), dashes + 1)) {
        qsizetype after = dashes + 2;
        while (after < typed.size() && typed[after] == QLatin1Char('-'))
            ++after;
        if (text.mid(after).startsWith(QLatin1Char('>')))
            return after + 1;
        if (text.mid(after).startsWith(QLatin1String("!>")))
            return after + 2;
        dashes = after - 2;
    }
    return -1;
}

// What reading a tag gives of its attributes, besides the tag: the first
// of each name, and the place of each as typed.
struct AttributesFound
{
    std::vector<TypedToken::Attribute> *firsts = nullptr;
    std::vector<TypedToken::AttributePlace> *places = nullptr;
    // The names among firsts.
    QSet<QString> names = {};
};

// A tag whose name starts at `name`: its name and end, quotes opening a
// value only after an attribute's "=".  Gives each attribute to `found`,
// when there is one, as it reads it.
TypedToken tagFrom(const QString &typed, qsizetype name, TypedToken::Kind kind, AttributesFound *found = nullptr)
{
    const qsizetype size = typed.size();
    qsizetype at = name;
    while (at < size && !isTagBlank(typed[at]) && typed[at] != QLatin1Char('/') && typed[at] != QLatin1Char('>'))
        ++at;
    TypedToken token{kind, -1, typed.mid(name, at - name).toLower()};
    // Between attributes, in a name, or after a name (where "=" may come).
    enum class State { Between, Name, AfterName } state = State::Between;
    qsizetype attributeName = -1;
    bool slash = false;
    // The attribute whose name starts at attributeName ends at `end`.
    auto addAttribute = [&](qsizetype nameEnd, QString value, qsizetype end) {
        if (!found || attributeName < 0)
            return;
        const QString lower = typed.mid(attributeName, nameEnd - attributeName).toLower();
        if (found->places)
            found->places->push_back({lower, attributeName, end});
        if (found->firsts && !found->names.contains(lower)) {
            found->names.insert(lower);
            found->firsts->push_back({lower, std::move(value)});
        }
        attributeName = -1;
    };
    qsizetype nameEnd = -1;
    while (at < size) {
        const QChar c = typed[at];
        if (c == QLatin1Char('>')) {
            addAttribute(state == State::Name ? at : nameEnd, {}, state == State::Name ? at : nameEnd);
            token.end = at + 1;
            token.selfClosing = slash && kind == TypedToken::Kind::StartTag;
            return token;
        }
        slash = c == QLatin1Char('/');
        if (isTagBlank(c) || c == QLatin1Char('/')) {
            if (state == State::Name)
                nameEnd = at;
            // "a/=b" is two attributes
            state = state == State::Between || c == QLatin1Char('/') ? State::Between : State::AfterName;
            if (state == State::Between)
                addAttribute(nameEnd, {}, nameEnd);
            ++at;
            continue;
        }
        if (c == QLatin1Char('=') && state != State::Between) {
            if (state == State::Name)
                nameEnd = at;
            // The value: quoted up to the same quote, or up to a blank or ">".
            ++at;
            while (at < size && isTagBlank(typed[at]))
                ++at;
            qsizetype valueStart = at;
            qsizetype valueEnd = at;
            if (at < size && (typed[at] == QLatin1Char('"') || typed[at] == QLatin1Char('\''))) {
                const qsizetype closing = typed.indexOf(typed[at], at + 1);
                if (closing < 0)
                    return token;
                valueStart = at + 1;
                valueEnd = closing;
                at = closing + 1;
            } else {
                while (at < size && !isTagBlank(typed[at]) && typed[at] != QLatin1Char('>'))
                    ++at;
                valueEnd = at;
            }
            addAttribute(nameEnd, typed.mid(valueStart, valueEnd - valueStart), at);
            state = State::Between;
            continue;
        }
        if (state != State::Name) {
            addAttribute(nameEnd, {}, nameEnd);
            attributeName = at;
        }
        state = State::Name;
        ++at;
    }
    return token;
}

bool isEndTagOf(const QString &typed, qsizetype lessThan, QLatin1StringView name)
{
    const QStringView text(typed);
    const qsizetype after = lessThan + 2 + name.size();
    return after < typed.size() && text.mid(lessThan).startsWith(QLatin1String("</"))
           && text.mid(lessThan + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
           && (isTagBlank(typed[after]) || typed[after] == QLatin1Char('/') || typed[after] == QLatin1Char('>'));
}

// A script's start tag inside a comment in a script: a browser reads on
// past its text's "</script>" up to the comment's end.
bool isScriptStartAt(const QString &typed, qsizetype lessThan)
{
    const QStringView text(typed);
    const qsizetype after = lessThan + 7;
    return after < typed.size() && text.mid(lessThan + 1, 6).compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
           && (isTagBlank(typed[after]) || typed[after] == QLatin1Char('/') || typed[after] == QLatin1Char('>'));
}

// Where a script's text ends.  A comment in it ("<!--" to "-->") may hold
// a script's start tag, after which "</script>" does not end it but
// returns to the comment.
qsizetype scriptEnd(const QString &typed, qsizetype from)
{
    const QLatin1StringView script("script");
    enum class State { Text, Comment, ScriptInComment } state = State::Text;
    int dashes = 0; // just read, in a comment
    const qsizetype size = typed.size();
    for (qsizetype at = from; at < size; ++at) {
        const QChar c = typed[at];
        if (state != State::Text) {
            if (c == QLatin1Char('-')) {
                ++dashes;
                continue;
            }
            const bool commentEnds = c == QLatin1Char('>') && dashes >= 2;
            dashes = 0;
            if (commentEnds) {
                state = State::Text;
                continue;
            }
        }
        if (c != QLatin1Char('<'))
            continue;
        if (state == State::Text && QStringView(typed).mid(at).startsWith(QLatin1String("<!--"))) {
            state = State::Comment;
            dashes = 2;
            at += 3;
        } else if (state != State::ScriptInComment && isEndTagOf(typed, at, script)) {
            return at;
        } else if (state == State::Comment && isScriptStartAt(typed, at)) {
            state = State::ScriptInComment;
            at += script.size();
        } else if (state == State::ScriptInComment && isEndTagOf(typed, at, script)) {
            state = State::Comment;
            at += script.size() + 1;
        }
    }
    return size;
}

} // namespace

TypedToken TypedToken::at(const QString &typed, qsizetype lessThan, Content content)
{
    const QStringView rest = QStringView(typed).mid(lessThan);
    const QChar next = rest.size() > 1 ? rest[1] : QChar();
    if (startsTagName(next))
        return tagFrom(typed, lessThan + 1, Kind::StartTag);
    if (next == QLatin1Char('/')) {
        const QChar third = rest.size() > 2 ? rest[2] : QChar();
        if (startsTagName(third))
            return tagFrom(typed, lessThan + 2, Kind::EndTag);
        if (third == QLatin1Char('>'))
            return {Kind::Other, lessThan + 3, {}};
        if (third.isNull())
            return {}; // "</" at the end is text
        return {Kind::Other, pastGreaterThan(typed, lessThan + 2), {}};
    }
    if (rest.startsWith(QLatin1String("<!--")))
        return {Kind::Other, pastCommentEnd(typed, lessThan + 4), {}};
    if (content == Content::Foreign && rest.startsWith(QLatin1String("<![CDATA["))) {
        const qsizetype closing = typed.indexOf(QLatin1String("]]>"), lessThan + 9);
        return {Kind::CharacterData, closing < 0 ? typed.size() : closing + 3, {}};
    }
    if (next == QLatin1Char('!') || next == QLatin1Char('?'))
        return {Kind::Other, pastGreaterThan(typed, lessThan + 2), {}};
    return {};
}

bool TypedToken::isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
           || c == QLatin1Char('\r');
}

std::vector<TypedToken::Attribute> TypedToken::attributesAt(const QString &typed, qsizetype lessThan)
{
    std::vector<Attribute> attributes;
    AttributesFound found{&attributes};
    tagFrom(typed, lessThan + 1, Kind::StartTag, &found);
    return attributes;
}

std::vector<TypedToken::AttributePlace> TypedToken::attributePlacesAt(const QString &typed, qsizetype lessThan)
{
    std::vector<AttributePlace> places;
    AttributesFound found{nullptr, &places};
    if (lessThan + 1 < typed.size() && typed[lessThan + 1] == QLatin1Char('/'))
        tagFrom(typed, lessThan + 2, Kind::EndTag, &found);
    else
        tagFrom(typed, lessThan + 1, Kind::StartTag, &found);
    return places;
}

qsizetype TypedToken::rawTextEnd(const QString &typed, qsizetype from, const QString &name, RawText kind)
{
    switch (kind) {
    case RawText::Endless:
        return typed.size();
    case RawText::Script:
        return scriptEnd(typed, from);
    case RawText::UpToEndTag:
        break;
    }
    const QByteArray latin = name.toLatin1();
    for (qsizetype at = typed.indexOf(QLatin1String("</"), from); at >= 0;
         at = typed.indexOf(QLatin1String("</"), at + 2))
        if (isEndTagOf(typed, at, QLatin1StringView(latin)))
            return at;
    return typed.size();
}
