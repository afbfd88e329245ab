#pragma once

#include <QString>

class MailDocument;
class QPagedPaintDevice;

// Prints a mail's HTML view in black (text and links alike; pictures keep
// their colours): the text laid out anew for the page, and on every page a
// header (sender on the left, subject on the right) and a footer (date as
// the message writes it on the left, page number on the right) in Arial 8
// point.
class MessagePrinter
{
public:
    struct Bands
    {
        QString sender;  // "Sender: ..."
        QString subject; // "Subject: ..."
        QString date;    // "Date: ..."
    };
    // Every page up to here when the user chose no range.
    static constexpr int LastPageOfAll = 9999;

    // Prints pages fromPage to toPage (counted from 1) of document; the
    // number of pages printed.  Throws AppError when the device cannot be
    // opened (a printer out of reach, an output file that cannot be made).
    static int Print(const MailDocument &document, const Bands &bands, QPagedPaintDevice &device, int fromPage,
                     int toPage);
};
