/*
 * Decodes quoted-printable text and picks a content type from a file name's extension. The two
 * public decoders share one routine and differ only in whether an underscore becomes a space.
 * Malformed input raises no error, and an unknown extension gives the general binary type.
 */
#include "MimeCoding.h"

#include <QMimeDatabase>

namespace {

int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

enum class Underscore { AsWritten, AsSpace };

QByteArray decodeQuoted(const QByteArray &text, Underscore underscore)
{
    // Each step writes at most as many bytes as it reads, so the text's own size is enough; the
    // unused tail is cut off at the end.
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
            const int high = hexDigitValue(in[i + 1]);
            const int low = hexDigitValue(in[i + 2]);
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
    return result;
}

} // namespace

QByteArray DecodeQuotedPrintable(const QByteArray &text)
{
    return decodeQuoted(text, Underscore::AsWritten);
}

QByteArray DecodeQEncodedWord(const QByteArray &word)
{
    return decodeQuoted(word, Underscore::AsSpace);
}

QByteArray GetContentTypeOfFile(const QByteArray &fileName)
{
    static const QByteArray unknownType = "application/octet-stream";
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot == fileName.size() - 1)
        return unknownType;
    // Only the extension decides, never the rest of the name ("README", "Makefile").
    const QString probe = QStringLiteral("file") + QString::fromLatin1(fileName.mid(dot));
    // MatchExtension goes by the name alone, so no file called probe has to exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(probe, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return unknownType;
    return type.name().toLatin1();
}
