#include "MailDocument.h"

#include <QImage>

MailDocument::MailDocument(PartLookup lookup, QObject *parent)
    : QTextDocument(parent)
    , m_lookup(std::move(lookup))
{
    setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: \"Courier New\"; }"));
}

std::unique_ptr<MailDocument> MailDocument::copy() const
{
    auto document = std::make_unique<MailDocument>(m_lookup);
    document->setDefaultFont(defaultFont());
    document->setMailHtml(m_html);
    return document;
}

void MailDocument::setMailHtml(const QString &html)
{
    m_html = html;
    setHtml(html);
}

// Never the base class's loading, which would read local files.
QVariant MailDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && name.scheme().compare(QLatin1String("cid"), Qt::CaseInsensitive) == 0
        && m_lookup) {
        // Asked for while the view paints: a part that cannot be decoded
        // (no memory for it) shows as no picture rather than end the program.
        QImage image;
        try {
            const QByteArray data = m_lookup(name.path());
            if (!data.isEmpty() && image.loadFromData(data))
                return image;
        } catch (const std::exception &) {
        }
    }
    m_refused.append(name);
    if (type != QTextDocument::ImageResource)
        return {};
    // Qt's picture handler reads a path itself when a document gives it no
    // picture: a transparent one leaves it nothing to read.
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return nothing;
}
