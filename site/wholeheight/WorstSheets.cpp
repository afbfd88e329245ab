/*
 * Splits style sheets into blocks in one pass and files each block's declarations, read by
 * WorstStyle, under one key for each selector of its prelude, in one map for elements and another
 * for what stands before or after their content. A stack of open blocks lets nested rules and
 * groups be read without a tree. Blocks under the same key are merged at their largest, so neither
 * the order of rules nor their specificity matters. An element is then looked up by its tag, id
 * and classes, once read() has seen the sheets.
 */
#include "WorstSheets.h"

#include "TypedToken.h"

#include <algorithm>
#include <vector>

namespace {

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('\\')
           || c.unicode() >= 0x80;
}

// Just past the name that starts at `at`.
qsizetype pastName(QStringView text, qsizetype at)
{
    // A backslash takes the character after it along, so that md\:flex stays one name. One at the
    // very end steps past the text, which the return holds back.
    while (at < text.size() && continuesName(text[at]))
        at += text[at] == QLatin1Char('\\') ? 2 : 1;
    return std::min(at, text.size());
}

// Just past what closes the bracket or parenthesis at `at`.
qsizetype pastGroup(QStringView text, qsizetype at)
{
    const QChar open = text[at];
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char(')');
    // Only brackets of the kind that opened the group are counted, and strings are skipped whole,
    // so that the bracket in [title="]"] closes nothing. A group left open runs to the end of the
    // text.
    int depth = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            at = WorstStyle::pastString(text, at) - 1;
        } else if (c == open) {
            ++depth;
        } else if (c == close && --depth == 0) {
            return at + 1;
        }
    }
    return text.size();
}

// At-rules whose blocks hold declarations of their own, or nothing that
// sizes an element of the text: their blocks are passed over.
bool passedOver(QStringView prelude)
{
    static const char *const rules[] = {"@keyframes", "@-webkit-keyframes", "@font-face", "@page",
                                        "@counter-style", "@property", "@font-feature-values", "@font-palette-values",
                                        "@view-transition", "@position-try"};
    for (const char *rule : rules)
        if (prelude.startsWith(QLatin1String(rule), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QList<WorstSheets::Key> WorstSheets::keysOf(QStringView selectors)
{
    QList<Key> keys;
    // Each selector of the list, apart at its commas.
    qsizetype start = 0;
    // Runs one step past the last character, so that the end of the text closes the last selector
    // as a comma would.
    for (qsizetype at = 0; at <= selectors.size(); ++at) {
        if (at < selectors.size() && (selectors[at] == QLatin1Char('(') || selectors[at] == QLatin1Char('['))) {
            // Commas in a group belong to its selector, as in :is(a, b). The loop's own step makes
            // up for the one taken off here.
            at = pastGroup(selectors, at) - 1;
            continue;
        }
        if (at < selectors.size() && selectors[at] != QLatin1Char(','))
            continue;
        const QStringView selector = selectors.mid(start, at - start).trimmed();
        start = at + 1;
        if (selector.isEmpty())
            continue;
        // The last compound: after the last combinator outside brackets.
        qsizetype compound = 0;
        for (qsizetype i = 0; i < selector.size(); ++i) {
            const QChar c = selector[i];
            if (c == QLatin1Char('(') || c == QLatin1Char('['))
                i = pastGroup(selector, i) - 1;
            else if (TypedToken::isBlank(c) || c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~'))
                compound = i + 1;
        }
        // For "div > p.note" the compound starts at 6 and this is "p.note". After a combinator
        // with nothing behind it this is empty, and the key becomes "*".
        const QStringView last = selector.mid(compound);
        QString id, className, tag;
        bool generated = false;
        for (qsizetype i = 0; i < last.size();) {
            const QChar c = last[i];
            if (c == QLatin1Char('#') || c == QLatin1Char('.')) {
                const qsizetype end = pastName(last, i + 1);
                QString &name = c == QLatin1Char('#') ? id : className;
                // The first id and the first class are enough: an element must have each one named
                // to be picked, so any of them finds it. Names are kept in lower case, and addTo()
                // finds them only by lower-case names.
                if (name.isEmpty())
                    name = last.mid(i + 1, end - i - 1).toString().toLower();
                i = end;
            } else if (c == QLatin1Char(':')) {
                qsizetype nameStart = i + 1;
                if (nameStart < last.size() && last[nameStart] == QLatin1Char(':'))
                    ++nameStart;
                const qsizetype end = pastName(last, nameStart);
                const QStringView pseudo = last.mid(nameStart, end - nameStart);
                generated = generated || pseudo.compare(QLatin1String("before"), Qt::CaseInsensitive) == 0
                            || pseudo.compare(QLatin1String("after"), Qt::CaseInsensitive) == 0;
                // What a pseudo-class holds is skipped, which can only widen the key: "p:not(.x)"
                // is filed under "p", and ":is(.a)" under "*", which each element takes.
                i = end < last.size() && last[end] == QLatin1Char('(') ? pastGroup(last, end) : end;
            } else if (c == QLatin1Char('[') || c == QLatin1Char('(')) {
                i = pastGroup(last, i);
            } else if (i == 0 && continuesName(c)) {
                const qsizetype end = pastName(last, i);
                tag = last.mid(i, end - i).toString().toLower();
                i = end;
            } else {
                ++i;
            }
        }
        // An id goes before a class and a class before a tag, as the key that fewer elements
        // share: "p.note#top" is filed under "#top" alone.
        keys << Key{!id.isEmpty() ? QLatin1Char('#') + id
                    : !className.isEmpty() ? QLatin1Char('.') + className
                    : !tag.isEmpty() ? tag
                    : QStringLiteral("*"),
                    generated};
    }
    return keys;
}

void WorstSheets::read(QStringView sheet)
{
    // The blocks open: their keys (none for a group of rules, or a block
    // passed over), and the declarations read in each.
    struct Block
    {
        QList<Key> keys;
        WorstStyle style;
        bool passedOver = false;
    };
    std::vector<Block> open;
    qsizetype segment = 0;
    int parentheses = 0;
    // Gives the text from segment up to end to the innermost open block. Text outside blocks, in a
    // block without keys, or without a name before its colon is dropped.
    auto declaration = [&](qsizetype end) {
        if (!open.empty() && !open.back().passedOver && !open.back().keys.isEmpty()) {
            const QStringView text = sheet.mid(segment, end - segment);
            const qsizetype colon = text.indexOf(QLatin1Char(':'));
            if (colon > 0)
                open.back().style.readDeclaration(text.left(colon).trimmed().toString().toLower(),
                                                  text.mid(colon + 1).trimmed());
        }
    };
    for (qsizetype at = 0; at < sheet.size(); ++at) {
        const QChar c = sheet[at];
        if (c == QLatin1Char('/') && at + 1 < sheet.size() && sheet[at + 1] == QLatin1Char('*')) {
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), at + 2);
            // A comment before a prelude or declaration is cut off by moving its start, or it
            // would become part of the selector or property name.
            if (at == segment || sheet.mid(segment, at - segment).trimmed().isEmpty())
                segment = end < 0 ? sheet.size() : end + 2;
            at = end < 0 ? sheet.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            at = WorstStyle::pastString(sheet, at) - 1;
        } else if (c == QLatin1Char('(')) {
            ++parentheses;
        } else if (c == QLatin1Char(')')) {
            parentheses = std::max(0, parentheses - 1);
        } else if (parentheses > 0) {
            // Braces and semicolons inside parentheses end nothing, as in
            // url(data:image/png;base64,...). Strings and parentheses are handled above this, so
            // that the closing one is still seen.
            continue;
        } else if (c == QLatin1Char('{')) {
            const QStringView prelude = sheet.mid(segment, at - segment).trimmed();
            Block block;
            // A block inside one passed over is passed over too, so that the "from" and "to" of
            // @keyframes are not taken for tags.
            block.passedOver = (!open.empty() && open.back().passedOver) || passedOver(prelude);
            if (!block.passedOver && !prelude.startsWith(QLatin1Char('@')))
                block.keys = keysOf(prelude);
            open.push_back(std::move(block));
            segment = at + 1;
        } else if (c == QLatin1Char(';')) {
            declaration(at);
            segment = at + 1;
        } else if (c == QLatin1Char('}')) {
            // The last declaration of a block may lack its semicolon, so the brace ends it too.
            declaration(at);
            segment = at + 1;
            // A closing brace with no block open is ignored.
            if (open.empty())
                continue;
            Block block = std::move(open.back());
            open.pop_back();
            for (const Key &key : block.keys)
                addUnder(key.generated ? m_generated : m_own, key.key, block.style);
        }
    }
    // A sheet that ends inside its blocks closes them, as a browser does.
    declaration(sheet.size());
    while (!open.empty()) {
        for (const Key &key : open.back().keys)
            addUnder(key.generated ? m_generated : m_own, key.key, open.back().style);
        open.pop_back();
    }
}

void WorstSheets::addUnder(QHash<QString, WorstStyle> &styles, const QString &key, const WorstStyle &own)
{
    // The first use of a key makes an empty style, which then takes the block's. Two rules for p
    // with margins of 1px and 3px leave 3 pixels under "p".
    styles[key].take(own);
}

void WorstSheets::addTo(WorstStyle &own, WorstStyle &generated, const QString &tag, const QString &id,
                        const QStringList &classes) const
{
    // A key may stand in both maps, one or neither. Since taking keeps the largest, a class named
    // twice changes nothing.
    const auto take = [&](const QString &key) {
        if (const auto found = m_own.constFind(key); found != m_own.constEnd())
            own.take(*found);
        if (const auto found = m_generated.constFind(key); found != m_generated.constEnd())
            generated.take(*found);
    };
    take(QStringLiteral("*"));
    take(tag);
    if (!id.isEmpty())
        take(QLatin1Char('#') + id);
    for (const QString &name : classes)
        take(QLatin1Char('.') + name);
}
