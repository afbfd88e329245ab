#include "MimeCoding.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMutex>

namespace {

const QByteArray UnknownContentType = "application/octet-stream";
constexpr qsizetype MaxCachedExtensions = 4096;

QByteArray lookUpContentType(const QByteArray &extension)
{
    // Only the extension decides, never the rest of the name ("README", "Makefile").
    const QString probe = QStringLiteral("file") + QString::fromLatin1(extension);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(probe, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return UnknownContentType;
    return type.name().toLatin1();
}

enum class Underscore { AsWritten, AsSpace };

QByteArray decodeQuoted(QByteArrayView text, Underscore underscore)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    const char *in = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const char ch = in[i];
        if (ch == '_' && underscore == Underscore::AsSpace) {
            *out++ = ' ';
            ++i;
        } else if (ch != '=') {
            *out++ = ch;
            ++i;
        } else if (i + 1 < size && (in[i + 1] == '\r' || in[i + 1] == '\n')) {
            // Soft line break: "=" CR LF, or "=" with a lone CR or LF.
            i += (in[i + 1] == '\r' && i + 2 < size && in[i + 2] == '\n') ? 3 : 2;
        } else if (i + 2 >= size) {
            break; // an escape cut short by the end of the text
        } else {
            const int high = HexDigitValue(in[i + 1]);
            const int low = HexDigitValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                *out++ = static_cast<char>(high * 16 + low);
                i += 3;
            } else {
                *out++ = '=';
                ++i;
            }
        }
    }
    result.truncate(out - result.constData());
    // Escapes make the text longer than its bytes: the room they took goes.
    result.squeeze();
    return result;
}

} // namespace

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(QByteArrayView text)
{
    return decodeQuoted(text, Underscore::AsWritten);
}

QByteArray DecodeQEncodedWord(QByteArrayView word)
{
    return decodeQuoted(word, Underscore::AsSpace);
}

QByteArray GetContentTypeOfFile(const QByteArray &fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot == fileName.size() - 1)
        return UnknownContentType;
    const QByteArray extension = fileName.mid(dot);
    static QMutex cacheLock;
    static QHash<QByteArray, QByteArray> typeOfExtension;
    const QMutexLocker locker(&cacheLock);
    if (const auto known = typeOfExtension.constFind(extension); known != typeOfExtension.cend())
        return *known;
    // Names come from outside: a flood of made-up extensions must not grow
    // the cache without end.
    if (typeOfExtension.size() >= MaxCachedExtensions)
        typeOfExtension.clear();
    return typeOfExtension[extension] = lookUpContentType(extension);
}
