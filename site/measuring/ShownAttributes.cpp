#include "ShownAttributes.h"

#include "TypedToken.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace ShownAttributes {

namespace {

// What layout, the measuring engine and the parse's rules read of a tag.
bool isRead(const QString &name)
{
    static const QSet<QString> read = [] {
        QSet<QString> names;
        for (const char *name :
             {"align",  "background", "bgcolor", "border",   "cellpadding", "cellspacing", "class",  "color",
              "cols",   "colspan",    "dir",     "encoding", "face",        "frameborder", "height", "hidden",
              "href",   "hspace",     "id",      "lang",     "media",       "multiple",    "nowrap", "rel",
              "rows",   "rowspan",    "size",    "span",     "src",         "start",       "style",  "type",
              "valign", "value",      "viewbox", "vspace",   "width"})
            names.insert(QString::fromLatin1(name));
        return names;
    }();
    return read.contains(name);
}

// The raw texts a browser reads no tag in, by the name of the element
// that opens them.
std::optional<TypedToken::RawText> rawTextOf(const QString &name)
{
    if (name == QLatin1String("script"))
        return TypedToken::RawText::Script;
    if (name == QLatin1String("plaintext"))
        return TypedToken::RawText::Endless;
    static const QSet<QString> upToEndTag = {QStringLiteral("style"),    QStringLiteral("textarea"),
                                             QStringLiteral("title"),    QStringLiteral("xmp"),
                                             QStringLiteral("iframe"),   QStringLiteral("noembed"),
                                             QStringLiteral("noframes")};
    if (upToEndTag.contains(name))
        return TypedToken::RawText::UpToEndTag;
    return std::nullopt;
}

} // namespace

std::vector<std::pair<qsizetype, qsizetype>> unshownAt(const QString &text, qsizetype lessThan)
{
    std::vector<std::pair<qsizetype, qsizetype>> unshown;
    const std::vector<TypedToken::AttributePlace> places = TypedToken::attributePlacesAt(text, lessThan);
    if (places.size() <= size_t(MostOthers))
        return unshown; // too few for either rule to take any
    if (lessThan + 1 < text.size() && text[lessThan + 1] == QLatin1Char('/')) {
        for (const TypedToken::AttributePlace &place : places)
            unshown.emplace_back(place.start, place.end);
        return unshown;
    }
    QSet<QString> shown;
    int others = 0;
    for (const TypedToken::AttributePlace &place : places) {
        bool show = !shown.contains(place.name);
        if (show && !isRead(place.name))
            show = others++ < MostOthers;
        if (show)
            shown.insert(place.name);
        else
            unshown.emplace_back(place.start, place.end);
    }
    return unshown;
}

void blank(QString &text, const std::vector<std::pair<qsizetype, qsizetype>> &places)
{
    for (const auto &[start, end] : places)
        for (qsizetype at = start; at < end; ++at)
            text[at] = QLatin1Char(' ');
}

QString withUnshownBlanked(const QString &text)
{
    QString shown;
    qsizetype from = 0;
    // The pictures and formulas open: in them a style sheet or a title holds
    // tags.  Counted by their tags alone, so that the count may stay open
    // where a parser would have closed them: every tag there is looked at,
    // at worst a fake one in a style sheet's text, blanked as a parser
    // would read it.
    qsizetype foreign = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), from)) {
        const TypedToken token = TypedToken::at(text, at);
        from = at + 1;
        if (token.kind == TypedToken::Kind::Text)
            continue;
        if (!token.complete())
            break;
        from = token.end;
        if (token.kind != TypedToken::Kind::StartTag && token.kind != TypedToken::Kind::EndTag)
            continue;
        const std::vector<std::pair<qsizetype, qsizetype>> unshown = unshownAt(text, at);
        if (!unshown.empty()) {
            if (shown.isNull())
                shown = text;
            blank(shown, unshown);
        }
        const bool opensForeign = token.name == QLatin1String("svg") || token.name == QLatin1String("math");
        if (token.kind == TypedToken::Kind::EndTag) {
            if (opensForeign && foreign > 0)
                --foreign;
            continue;
        }
        if (opensForeign && !token.selfClosing)
            ++foreign;
        if (foreign > 0)
            continue;
        // A slash ends no HTML element that opens raw text.
        if (const std::optional<TypedToken::RawText> raw = rawTextOf(token.name)) {
            const qsizetype end = TypedToken::rawTextEnd(text, token.end, token.name, *raw);
            from = std::max(from, end);
        }
    }
    return shown.isNull() ? text : shown;
}

} // namespace ShownAttributes
