/*
 * Turns a folder and a page's markup into one SHA-256 digest.
 */
#include "PageMeasureRecord.h"

#include <QCryptographicHash>

QByteArray PageMeasureRecord::digestOf(const QString &page, const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(folder.toUtf8());
    // The zero byte keeps "a" with "bc" apart from "ab" with "c".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(page.toUtf8());
    return hash.result();
}
