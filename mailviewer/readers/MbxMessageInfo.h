#pragma once

#include <QByteArray>
#include <QtGlobal>

// What the ".mbx" reader keeps of one message: the words of its head as
// stored, where its text starts, and its header lines.
struct MbxMessageInfo
{
    quint32 Head0 = 0;
    quint32 Number = 0;
    quint32 RecordLength = 0; // from this head to the next one
    quint32 TextLength = 0;
    qint64 TextOffset = 0;
    // Its place among the file's messages, counted from 0: messages that
    // cannot be read are counted too.
    qint64 Ordinal = 0;
    QByteArray Header;
};
