#pragma once

#include "Cp1252.h"
#include "QStringPrinter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>


// Rich texts and helpers that the rich-text tests share.  Header only.
namespace RichTextFixtures {

// The texts LibreOffice wrote (tools/make-richtext-fixtures.py), each with the
// plain text LibreOffice itself exported from the same document.
inline const QStringList &wordProcessorFixtures()
{
    static const QStringList names = {QStringLiteral("lettera"), QStringLiteral("elenchi"),
                                      QStringLiteral("tabella")};
    return names;
}

inline QByteArray fixtureBytes(const QString &file)
{
    QFile f(QStringLiteral(LUMBRA_TEST_DATA_DIR "/richtext/") + file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text as the project file hands it over: each byte one character.
inline QString fixtureRtf(const QString &name)
{
    return Cp1252::decode(fixtureBytes(name + QStringLiteral(".rtf")));
}

inline QString fixturePlainText(const QString &name)
{
    return QString::fromUtf8(fixtureBytes(name + QStringLiteral(".txt")));
}

// The font and colour tables of the text editor's texts: Arial first, then
// Times New Roman; black first, then red.
// Tags made of a pattern and the numbers from 1 to count ("<b id=%1>").
inline QString numberedTags(const QString &pattern, int count)
{
    QString tags;
    for (int i = 1; i <= count; ++i)
        tags += pattern.arg(i);
    return tags;
}

inline QString withTables(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n{\\f1\\froman Times New Roman;}"
                          "\r\n}\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n")
           + body + QStringLiteral("}");
}

inline QByteArray encodedPicture(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString hexLines(const QByteArray &bytes)
{
    return QStringLiteral("\r\n") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("\r\n");
}

// The words of a text: runs of letters and digits, in order.
inline QStringList words(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList list = text.split(separators, Qt::SkipEmptyParts);
    return list;
}

} // namespace RichTextFixtures
