/*
 * Shows a preview page as a picture of itself. A page is checked, read, parsed into a document,
 * laid out to the widget's width and drawn into m_frame, which paintEvent merely copies to the
 * screen. Resizing, and mouse moves that change a style, lay out and draw the whole frame again.
 * Failures go the same way with a page made here that states the reason, so the widget has one
 * path for drawing.
 */
#include "PreviewView.h"

#include "AppFolders.h"
#include "BrowserStyleSheet.h"
#include "Cp1252.h"
#include "MeasuringDocument.h"
#include "MeasuringElements.h"
#include "PreviewContainer.h"
#include "PreviewFolder.h"
#include "PreviewPage.h"

#include <litehtml/litehtml.h>

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// A page file larger than this is not shown.
constexpr qint64 MaxPageBytes = 4 * 1024 * 1024;
// Lengths are pixels at the browser's 96 dots per inch.
constexpr int DotsPerMeter = 3780;

const QString ErrorTitle = QStringLiteral("Anteprima non disponibile");

// The engine would take only the last word of a font family written in the
// "font" shorthand: every rule of the page's style elements gets its
// shorthands written out, as the measurer does with style attributes.
QString withStyleLonghands(const QString &page)
{
    // The lazy middle part stops at the first closing tag, so two style elements are not taken as
    // one.
    static const QRegularExpression styleElement(QStringLiteral("(<style[^>]*>)(.*?)(</style\\s*>)"),
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption);
    // Matches only braces with none inside, so within an @media block the inner rules are found
    // and the outer braces are copied as they are.
    static const QRegularExpression ruleBody(QStringLiteral("\\{([^{}]*)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto style = styleElement.globalMatch(page); style.hasNext();) {
        const QRegularExpressionMatch m = style.next();
        out += page.mid(from, m.capturedStart(2) - from);
        const QString sheet = m.captured(2);
        qsizetype sheetFrom = 0;
        for (auto rule = ruleBody.globalMatch(sheet); rule.hasNext();) {
            const QRegularExpressionMatch r = rule.next();
            out += sheet.mid(sheetFrom, r.capturedStart(1) - sheetFrom);
            out += MeasuringElements::withFontLonghands(r.captured(1));
            // Stops before the closing brace, which goes out with the next stretch of text. In
            // "p{font:a}" the declarations are characters 2 to 7: "p{" is copied, they are
            // rewritten, and "}" follows from position 8.
            sheetFrom = r.capturedEnd(1);
        }
        out += sheet.mid(sheetFrom);
        from = m.capturedEnd(2);
    }
    out += page.mid(from);
    return out;
}

QString errorPage(const QString &reason)
{
    // Both values go in through one arg() call, so a "%1" inside the reason stays plain text.
    return QStringLiteral("<html><head><style type=\"text/css\">"
                          "body { margin: 8px; background-color: #FFFFFF; color: #800000; "
                          "font-family: Tahoma; font-size: 11px; }"
                          "</style></head><body><b>%1</b><br>%2</body></html>")
        .arg(ErrorTitle, PreviewPage::AttributeText(reason));
}

} // namespace

struct PreviewView::Engine
{
    Engine()
    {
        context.load_master_stylesheet(BrowserStyleSheet::text());
        // The pages have no doctype: in quirks mode the body fills the
        // window, so a table as high as the body is as high as the window.
        context.load_master_stylesheet("html, body { height: 100%; }");
    }

    litehtml::context context;
    PreviewContainer container;
    // Declared last and so destroyed first, while the container and the context it was made with
    // still exist.
    litehtml::document::ptr document;
};

PreviewView::PreviewView(QWidget *parent)
    : QWidget(parent)
    , m_engine(std::make_unique<Engine>())
{
    // Without tracking, moves arrive only while a button is held, and hover styles and the link
    // pointer would not follow the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewView::~PreviewView() = default;

void PreviewView::Navigate(const QString &path)
{
    load(path, Load::Navigate);
}

void PreviewView::Refresh()
{
    // An error clears the location, so there is nothing to read again after one.
    if (!m_location.isEmpty())
        load(m_location, Load::Refresh);
}

void PreviewView::showPage(const QString &pageText, Load how)
{
    const PreviewFolder::Written written = PreviewFolder::process().write(PreviewFolder::PageName(), pageText);
    if (!written.ok()) {
        showError(QStringLiteral("la pagina di anteprima non può essere scritta (") + written.error
                  + QStringLiteral(")."));
        return;
    }
    load(written.path, how);
}

bool PreviewView::load(const QString &path, Load how)
{
    // The check is made on the resolved path, so a link in either folder that leads elsewhere is
    // refused.
    const bool allowed = PreviewFolder::process().holds(path)
                         || PreviewContainer::insideFolder(path, AppFolders::programFolder());
    if (!allowed) {
        showError(QStringLiteral("la pagina ") + path + QStringLiteral(" non si trova fra le pagine di anteprima."));
        return false;
    }
    const QString file = QFileInfo(path).canonicalFilePath();
    QFile page(file);
    if (!QFileInfo(file).isFile() || page.size() > MaxPageBytes || !page.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("la pagina ") + path + QStringLiteral(" non può essere letta."));
        return false;
    }
    const QString html = Cp1252::decode(page.readAll());
    // Stored before the page is shown, so that a slot of pageShown finds the new location, no
    // error and the finished frame. The signal is not sent for an error page.
    m_location = path;
    m_error = false;
    showDocument(html, QFileInfo(file).absolutePath());
    emit pageShown(how);
    return true;
}

void PreviewView::showError(const QString &reason)
{
    m_location.clear();
    m_error = true;
    // With no page folder, a relative name would have nothing to start from.
    showDocument(errorPage(reason), QString());
}

void PreviewView::showDocument(const QString &html, const QString &folder)
{
    // The fonts and pictures of a page live as long as the page.
    m_engine->document.reset();
    QStringList allowed{PreviewFolder::process().path(), AppFolders::programFolder()};
    // The path of a preview folder that could not be made is empty and does not belong among the
    // allowed ones.
    allowed.removeAll(QString());
    m_engine->container.startDocument(allowed, folder);
    // Has to precede the parsing, since media queries are answered from the viewport.
    m_engine->container.setViewport(size());
    m_engine->document =
        MeasuringDocument::create(withStyleLonghands(html).toUtf8(), m_engine->container, m_engine->context);
    layOut();
    followCursor();
}

QString PreviewView::location() const
{
    return m_location;
}

bool PreviewView::showsError() const
{
    return m_error;
}

QImage PreviewView::rendered() const
{
    return m_frame;
}

void PreviewView::layOut()
{
    // A widget can be 0 wide before it is shown; layout gets at least one pixel.
    if (m_engine->document)
        MeasuringElements::layOut(*m_engine->document, std::max(1, width()));
    redraw();
}

void PreviewView::redraw()
{
    // An image of size 0 is null and cannot be painted on, hence the minimum of 1 by 1.
    m_frame = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is 96.01, the 96 dots per inch that the container's draw
    // expects.
    m_frame.setDotsPerMeterX(DotsPerMeter);
    m_frame.setDotsPerMeterY(DotsPerMeter);
    // The browser's canvas is white where the page paints nothing.
    m_frame.fill(Qt::white);
    if (m_engine->document) {
        QPainter painter(&m_frame);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_engine->container.draw(painter, *m_engine->document, m_frame.rect());
    }
    update();
}

void PreviewView::followCursor()
{
    QString wanted = m_engine->container.cursor();
    // As a browser does, a link shows the hand unless its style says otherwise.
    if ((wanted.isEmpty() || wanted == QLatin1String("auto")) && m_engine->document) {
        // The mouse is often over something inside the link, such as a picture, so the search
        // climbs through the parents. An "a" without href is only an anchor and is passed over.
        for (litehtml::element::const_ptr over = m_engine->document->get_over_element(); over;
             over = over->parent()) {
            const char *tag = over->get_tagName();
            if (tag && std::strcmp(tag, "a") == 0 && over->get_attr("href")) {
                wanted = QStringLiteral("pointer");
                break;
            }
        }
    }
    if (wanted == QLatin1String("pointer"))
        setCursor(Qt::PointingHandCursor);
    else if (wanted == QLatin1String("text"))
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void PreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The widget is marked opaque, so Qt does not clear it first and each pixel has to be painted
    // here, also where the frame is smaller.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), m_frame);
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The viewport comes first, because layout asks the container for it.
    m_engine->container.setViewport(size());
    layOut();
}

void PreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_engine->document)
        return;
    const QPoint at = event->position().toPoint();
    litehtml::position::vector changed;
    // The page does not scroll, so document and window coordinates are the same. A hover style may
    // change sizes, so the list of changed areas is not used and everything is laid out again.
    if (m_engine->document->on_mouse_over(at.x(), at.y(), at.x(), at.y(), changed))
        layOut();
    // Comes after on_mouse_over, which settles the element under the mouse that followCursor
    // starts from.
    followCursor();
}

void PreviewView::leaveEvent(QEvent *)
{
    if (!m_engine->document)
        return;
    litehtml::position::vector changed;
    // Takes back the hover styles, which would otherwise stay on the last element the mouse was
    // over.
    if (m_engine->document->on_mouse_leave(changed))
        layOut();
    unsetCursor();
}
