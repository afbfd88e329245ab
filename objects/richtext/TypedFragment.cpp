#include "TypedFragment.h"

#include <gumbo.h>

#include <QByteArray>

#include <memory>
#include <vector>

namespace {

// The typed text stands in a body of its own: a page without a doctype, as
// the site's pages are (quirks mode: a paragraph holds a table).
const QByteArray BodyStart = QByteArrayLiteral("<body>");

// The typed text in UTF-8 after the body's start, and for every byte the
// index in the typed text of the character it belongs to.
struct Source
{
    QByteArray bytes = BodyStart;
    std::vector<qsizetype> indexes;

    explicit Source(const QString &typed)
    {
        indexes.assign(size_t(BodyStart.size()), 0);
        for (qsizetype i = 0; i < typed.size();) {
            const qsizetype units = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
            const QByteArray character = QStringView(typed).mid(i, units).toUtf8();
            bytes += character;
            indexes.insert(indexes.end(), size_t(character.size()), i);
            i += units;
        }
        indexes.push_back(typed.size());
    }

    qsizetype indexOf(const char *at) const { return indexes[size_t(at - bytes.constData())]; }
};

bool isRawText(const GumboElement &element)
{
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return false;
    switch (element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

QString nameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, qsizetype(name.length)).toLower();
}

struct GumboOutputDeleter
{
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

TypedFragment::TypedFragment(const QString &typed)
{
    const Source source(typed);
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, source.bytes.constData(), size_t(source.bytes.size())));
    const GumboNode *body = nullptr;
    const GumboVector &top = output->root->v.element.children;
    for (unsigned i = 0; i < top.length && !body; ++i) {
        const auto *node = static_cast<const GumboNode *>(top.data[i]);
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BODY)
            body = node;
    }
    if (!body)
        return;

    // The elements in the order their start tags came, so that those still
    // open at the end stand outermost first.
    std::vector<QString> open;
    auto walk = [&](auto &self, const GumboNode &parent) -> void {
        const GumboVector &children = parent.v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto &node = *static_cast<const GumboNode *>(children.data[i]);
            if (node.type == GUMBO_NODE_COMMENT) {
                m_kept.insert(source.indexOf(node.v.text.original_text.data));
                continue;
            }
            if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE)
                continue;
            const GumboElement &element = node.v.element;
            // An end tag that closes nothing makes an element of its own:
            // "</br>" the break its author meant, "</p>" an empty
            // paragraph, a blank line nobody typed.
            if ((node.parse_flags & GUMBO_INSERTION_CONVERTED_FROM_END_TAG) && element.tag != GUMBO_TAG_BR)
                continue;
            if (element.original_tag.length > 0)
                m_kept.insert(source.indexOf(element.original_tag.data));
            if (element.original_end_tag.length > 0)
                m_kept.insert(source.indexOf(element.original_end_tag.data));
            if (isRawText(element) && element.original_tag.length > 0)
                m_rawTexts[source.indexOf(element.original_tag.data + element.original_tag.length)] =
                    element.original_end_tag.length > 0 ? source.indexOf(element.original_end_tag.data) : typed.size();
            const bool openAtEnd = (node.parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG)
                                   && !(node.parse_flags & GUMBO_INSERTION_IMPLIED)
                                   && element.end_pos.offset == unsigned(source.bytes.size());
            if (openAtEnd)
                open.push_back(nameOf(element));
            self(self, node);
        }
    };
    walk(walk, *body);
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        m_endTags << QStringLiteral("</") + *it + QLatin1Char('>');
}

bool TypedFragment::keeps(qsizetype tagStart) const
{
    return m_kept.count(tagStart) > 0;
}

qsizetype TypedFragment::rawTextEnd(qsizetype textStart) const
{
    const auto found = m_rawTexts.find(textStart);
    return found == m_rawTexts.end() ? textStart : found->second;
}
