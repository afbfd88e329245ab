#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The summary of one message, as the message list shows, sorts and saves it.
// A default-constructed record is the empty summary.
struct MessageInfo
{
    // Text fields keep at most this many characters.
    static constexpr qsizetype MaxTextLength = 255;

    qint32 Number = 0;
    quint32 Flags = 0;
    quint32 TextOffset = 0;
    QString IdText;
    QString Subject;
    QString OtherText1;
    QString SenderName;
    QString SenderAddress;
    double Received = 0; // days since 30 December 1899; 0 means none
    QString DateText;
    QString RecipientName;
    QString RecipientAddress;
    QString OtherText2;
    // The bytes of the message's text; 0 when it has none that can be read
    // (its chain of text blocks is damaged, or it has no text).
    quint32 Size = 0;
    quint32 Priority = 0;

    bool operator==(const MessageInfo &) const = default;

    // The single-byte text of a field: its first MaxTextLength bytes, up to a NUL.
    static QString TextField(QByteArrayView bytes);
};
