#pragma once

#include "Font.h"

#include <QHash>
#include <QString>
#include <memory>

class RenderHost;

// Sizes of a line of text for the style editors' previews, in twips.  The
// height is the build's own measure: the height the render host gives the
// text in a block of that font, as the visitors' browser lays it out (the
// box titles and menu buttons the build draws are that high).  The width is
// that of the text as the preview draws it.
class TextMeter
{
public:
    // Measures on the site's render host; without one, on a host of its own.
    explicit TextMeter(RenderHost *host);
    ~TextMeter();
    TextMeter(const TextMeter &) = delete;
    TextMeter &operator=(const TextMeter &) = delete;

    int TextHeight(const Font &font, const QString &text);
    int TextWidth(const Font &font, const QString &text) const;

private:
    std::unique_ptr<RenderHost> m_ownHost;
    RenderHost *m_host;
    QHash<QString, int> m_heights;
};
