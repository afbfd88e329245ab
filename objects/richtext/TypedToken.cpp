#include "TypedToken.h"

namespace {

bool startsTagName(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isTagBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
           || c == QLatin1Char('\r');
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

// A tag whose name starts at `name`: its name and end, quotes opening a
// value only after an attribute's "=".
TypedToken tagFrom(const QString &typed, qsizetype name, TypedToken::Kind kind)
{
    const qsizetype size = typed.size();
    qsizetype at = name;
    while (at < size && !isTagBlank(typed[at]) && typed[at] != QLatin1Char('/') && typed[at] != QLatin1Char('>'))
        ++at;
    TypedToken token{kind, -1, typed.mid(name, at - name).toLower()};
    // Between attributes, in a name, or after a name (where "=" may come).
    enum class State { Between, Name, AfterName } state = State::Between;
    while (at < size) {
        const QChar c = typed[at];
        if (c == QLatin1Char('>')) {
            token.end = at + 1;
            return token;
        }
        if (isTagBlank(c)) {
            state = state == State::Between ? State::Between : State::AfterName;
            ++at;
            continue;
        }
        if (c == QLatin1Char('/')) {
            state = State::Between; // "a/=b" is two attributes
            ++at;
            continue;
        }
        if (c == QLatin1Char('=') && state != State::Between) {
            // The value: quoted up to the same quote, or up to a blank or ">".
            ++at;
            while (at < size && isTagBlank(typed[at]))
                ++at;
            if (at < size && (typed[at] == QLatin1Char('"') || typed[at] == QLatin1Char('\''))) {
                const qsizetype closing = typed.indexOf(typed[at], at + 1);
                if (closing < 0)
                    return token;
                at = closing + 1;
            } else {
                while (at < size && !isTagBlank(typed[at]) && typed[at] != QLatin1Char('>'))
                    ++at;
            }
            state = State::Between;
            continue;
        }
        state = State::Name;
        ++at;
    }
    return token;
}

} // namespace

TypedToken TypedToken::at(const QString &typed, qsizetype lessThan)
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
    if (next == QLatin1Char('!') || next == QLatin1Char('?'))
        return {Kind::Other, pastGreaterThan(typed, lessThan + 2), {}};
    return {};
}
