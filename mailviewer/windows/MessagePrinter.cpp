#include "MessagePrinter.h"

#include "AppError.h"
#include "MailDocument.h"
#include "MessageContent.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>

namespace {

// The page is drawn in screen pixels, 96 to the inch.
constexpr qreal LogicalDpi = 96;
constexpr qreal MillimetresPerInch = 25.4;
// The margins of the text; the header and footer stand in the top and
// bottom ones.
constexpr qreal MarginMillimetres = 20;
constexpr qreal BandTextX = 50;
constexpr qreal HeaderTextGap = 5; // above the header band's bottom
constexpr qreal FooterTextBottom = 20; // below the footer band's top
constexpr int BandFontPoints = 8;

// Why nothing is printed when the device does not open: a file that cannot
// be made, or a printer that cannot be reached.
QString cannotPrintText(const QPagedPaintDevice &device)
{
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (printer && !printer->outputFileName().isEmpty())
        return QStringLiteral("Cannot create file \"%1\".").arg(printer->outputFileName());
    return QStringLiteral("Cannot print: the printer cannot be opened.");
}

} // namespace

int MessagePrinter::Print(const MailDocument &document, const Bands &bands, QPagedPaintDevice &device, int fromPage,
                          int toPage)
{
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&device);
    if (!painter.isActive())
        throw AppError(AppError::DeviceIoError, cannotPrintText(device));
    // The text is laid out for the printer itself, as Qt's own printing does;
    // the distances below are screen pixels turned into the printer's.
    const qreal scale = device.logicalDpiY() / LogicalDpi;
    const QSizeF page(device.width(), device.height());
    const qreal margin = MarginMillimetres / MillimetresPerInch * device.logicalDpiY();
    const QSizeF body(page.width() - 2 * margin, page.height() - 2 * margin);

    const std::unique_ptr<MailDocument> layout = document.copy();
    // Printed in black: links and coloured text too.
    QTextCursor everything(layout.get());
    everything.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    black.setUnderlineColor(Qt::black);
    everything.mergeCharFormat(black);
    layout->documentLayout()->setPaintDevice(&device);
    layout->setPageSize(body);
    const int pageCount = layout->pageCount();
    const int first = qMax(1, fromPage);
    const int last = qMin(pageCount, toPage);

    QFont bandFont(QStringLiteral("Arial"));
    bandFont.setPointSizeF(BandFontPoints);
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        if (printed > 0)
            device.newPage();
        painter.save();
        painter.translate(margin, margin - (number - 1) * body.height());
        const QRectF visible(0, (number - 1) * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        context.palette.setColor(QPalette::Link, Qt::black);
        painter.setClipRect(visible);
        layout->documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(bandFont);
        painter.setPen(Qt::black);
        const qreal bandX = BandTextX * scale;
        const qreal right = page.width() - bandX;
        const qreal headerBottom = margin - HeaderTextGap * scale;
        const qreal footerBottom = page.height() - margin + FooterTextBottom * scale;
        const auto drawBand = [&](const QString &text, qreal bottom, Qt::Alignment side) {
            const QRectF box(bandX, bottom - painter.fontMetrics().height(), right - bandX,
                             painter.fontMetrics().height());
            painter.drawText(box, side | Qt::AlignBottom, text);
        };
        drawBand(bands.sender, headerBottom, Qt::AlignLeft);
        drawBand(bands.subject, headerBottom, Qt::AlignRight);
        drawBand(bands.date, footerBottom, Qt::AlignLeft);
        drawBand(MessageContent::PrintPageText(number), footerBottom, Qt::AlignRight);
        ++printed;
    }
    return printed;
}
