#include "TextObject.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Page.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"
#include "RenderHost.h"
#include "RichTextHtml.h"
#include "Site.h"

namespace {

// The scrolling directions whose marquee has a height of its own.
constexpr qint16 ScrollsUp = 0;
constexpr qint16 ScrollsDown = 1;

} // namespace

TextObject::TextObject()
    : PageObjectBase(TypeCode)
{
}

void TextObject::setText(const QString &text)
{
    m_text = text;
    m_cache.clear();
}

void TextObject::setHTMLEnabled(bool htmlEnabled)
{
    m_htmlEnabled = htmlEnabled;
    m_cache.clear();
}

bool TextObject::BuildContent(BuildContext &context)
{
    RenderHost &host = Host();
    // The links' files were claimed under other names than the cached
    // anchors give them.
    if (WebNamesChanged())
        m_cache.clear();
    const Conversion converted = ConvertedFor(context, host);
    const QString html = m_rollOver.Enabled() ? m_rollOver.Build_HTML(converted.html) : converted.html;
    const bool fixedHeight =
        m_rollOver.Enabled() && (m_rollOver.Direction() == ScrollsUp || m_rollOver.Direction() == ScrollsDown);
    SetBuiltContent(html, fixedHeight ? m_rollOver.Height() : MeasuredHeight(context, host, html));
    return converted.whole;
}

TextObject::Conversion TextObject::ConvertedFor(BuildContext &context, RenderHost &host)
{
    // A conversion of a text that links a page since deleted is made again
    // at every Test: one kept from before the deletion still leads to the
    // page's old file, and only a conversion tells the report of the link.
    if (context.isTest() && !LinksToDeletedPage()) {
        if (const ConvertedText *kept = m_cache.find(context))
            return {kept->html, true};
    }
    const qsizetype failuresBefore = context.failures().size();
    RichTextHtml converter(context, host.ippImage, [this, &context](qint16 id) -> std::optional<QString> {
        if (const Link *link = m_links.GetItem(id))
            return link->Build_HTML(context, *this);
        return std::nullopt;
    });
    converter.setMaxPictureWidth(ObjectWidth());
    converter.setLineHeight([&host](const QString &font) { return int(host.GetLineHeight(font)); });
    ConvertedText converted = converter.convert(m_text, Page()->Key() + QLatin1Char('_') + Key(),
                                                m_htmlEnabled ? TextMarkup::Kept : TextMarkup::Encoded);
    const bool whole = context.failures().size() == failuresBefore;
    // Only what a Test build converted is kept: an upload builds into the
    // same scratch folder, with the addresses of a published site.
    QString html = converted.html;
    if (whole && context.isTest())
        m_cache.store(context, std::move(converted));
    return {html, whole};
}

bool TextObject::LinksToDeletedPage() const
{
    const ::Site *site = Page() ? Page()->Site() : nullptr;
    if (!site)
        return false;
    for (const Link &link : m_links) {
        if (link.NamesDeletedPage(*site))
            return true;
    }
    return false;
}

qint32 TextObject::MeasuredHeight(BuildContext &context, RenderHost &host, const QString &html)
{
    // The HTML an author typed is measured as the visitors' browsers lay it
    // out; what Lumbra wrote, by its own engine.
    const RenderHost::DivSize height =
        host.MeasureDiv(QStringLiteral("width:") + QString::number(ObjectWidth()), html, true,
                        m_htmlEnabled ? RenderHost::Written::Typed : RenderHost::Written::ByLumbra);
    if (height.bounded())
        context.addWarning(BuildContext::WarningKind::TextHeight, PageFile(), HeightBoundReason(height), ObjectName());
    else if (!height.withoutFirefox.isEmpty())
        context.addWarning(BuildContext::WarningKind::TextHeightInOneBrowser, PageFile(),
                           OneBrowserReason(height.withoutFirefox), ObjectName());
    return height.pixels;
}

QString TextObject::HeightBoundReason(const RenderHost::DivSize &height)
{
    QString why;
    switch (height.found) {
    case RenderHost::DivSize::Found::MeasuringEnded:
        why = QStringLiteral("la misura dell'HTML del testo si è interrotta");
        if (!height.failure.isEmpty())
            why += QStringLiteral(" (") + height.failure + QLatin1Char(')');
        break;
    case RenderHost::DivSize::Found::NoBrowser: {
        const QStringList packages = height.failure.isEmpty()
                                         ? QStringList{QString::fromLatin1(RenderHost::BrowserPackage)}
                                         : height.failure.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        why = packages.size() == 1
                  ? QStringLiteral("per misurare l'HTML del testo serve il pacchetto %1, che non è installato")
                        .arg(packages.front())
                  : QStringLiteral("per misurare l'HTML del testo servono i pacchetti %1, che non sono installati")
                        .arg(packages.join(QStringLiteral(" e ")));
        break;
    }
    case RenderHost::DivSize::Found::LaidOut:
    case RenderHost::DivSize::Found::TooCostly:
        why = QStringLiteral("impaginare l'HTML del testo costerebbe troppo");
        break;
    }
    return why + QStringLiteral(": il riquadro è alto %1 pixel, quanto basta a contenerlo tutto").arg(height.pixels);
}

QString TextObject::OneBrowserReason(const QString &withoutFirefox)
{
    return QStringLiteral("l'HTML del testo è stato misurato solo con Chromium, non con Firefox, "
                          "che può impaginarlo più alto: ")
           + withoutFirefox;
}

RenderHost &TextObject::Host() const
{
    ::Site *site = Page() ? Page()->Site() : nullptr;
    ::RenderHost *host = site ? site->RenderHost() : nullptr;
    if (!host)
        throw AppError(AppError::InvalidCall);
    return *host;
}

void TextObject::ClaimWebNames(BuildContext &context) const
{
    m_links.ClaimWebNames(context);
}

void TextObject::GroupFile(ProjectFileCollector &collector)
{
    collector.Collect(m_links);
    m_cache.clear();
}

void TextObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<TextObject>(source);
    m_text = same.m_text;
    m_links.CopyProperties(same.m_links);
    m_htmlEnabled = same.m_htmlEnabled;
    m_rollOver.CopyProperties(same.m_rollOver);
    m_cache.clear();
}

void TextObject::PutOwnFields(ByteWriter &file) const
{
    PutString(file, m_text);
    m_links.PutInFile(file);
    file.writeBool16(m_htmlEnabled);
    m_rollOver.PutInFile(file);
}

void TextObject::GetOwnFields(ByteReader &file)
{
    // A string of no characters and the links' record leave what is held:
    // the record alone counts.
    m_text.clear();
    GetString(file, m_text);
    m_links.CopyProperties(::Links());
    m_links.GetFromFile(file);
    m_htmlEnabled = file.readBool16();
    m_rollOver.GetFromFile(file);
    m_cache.clear();
}

void TextObject::GetOwnFields_v3(ByteReader &file)
{
    GetOwnFields(file);
}
