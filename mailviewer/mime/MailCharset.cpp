/*
 * Turns the bytes of a mail into text. A declared character set is normalised, then read as
 * Windows-1252 if its name is listed here, else converted to UTF-8 by iconv; a name iconv does not
 * know also falls back to Windows-1252, so decode always returns text. Undeclared bytes are tried
 * as UTF-8 first. Headers are split into words, and each word takes one of these two ways.
 */
#include "MailCharset.h"

#include "Cp1252.h"
#include "MimeHeader.h"

#include <QList>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// Names read as Windows-1252 instead of what iconv would do with them.
bool readsAsWindows1252(const QByteArray &name)
{
    // Entries must be in lower case, since the names compared with them come from normalisedName.
    static const QList<QByteArray> names = {
        "", "us-ascii", "ascii", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1",
        "cp819", "ibm819", "windows-1252", "cp1252", "x-user-defined", "unknown-8bit", "x-unknown",
    };
    return names.contains(name);
}

// A name from a mail goes to iconv only when it looks like a character set's
// name: no option suffix ("//TRANSLIT") or path rides along.
QByteArray normalisedName(const QByteArray &charSet)
{
    static constexpr qsizetype MaxNameLength = 40;
    const QByteArray name = charSet.trimmed().toLower();
    if (name.size() > MaxNameLength)
        return {};
    for (char ch : name) {
        // "/" is not in the set, so "utf-8//translit" is refused as a whole rather than cut down
        // to "utf-8".
        const bool allowed = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_'
                             || ch == '.' || ch == ':' || ch == '+';
        if (!allowed)
            return {};
    }
    return name;
}

// One conversion to UTF-8, closed when it goes.
class Converter
{
public:
    // iconv_open takes the target first and the source second.
    explicit Converter(const QByteArray &from) : m_handle(iconv_open("UTF-8", from.constData())) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_handle);
    }
    // A copy would close the same handle twice.
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_handle != NoConverter; }

    // Call only when valid() holds.
    QString convert(QByteArrayView bytes)
    {
        static constexpr size_t ChunkSize = 4096;
        QByteArray utf8;
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char chunk[ChunkSize];
        while (inLeft > 0) {
            char *out = chunk;
            size_t outLeft = ChunkSize;
            const size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            utf8.append(chunk, qsizetype(ChunkSize - outLeft));
            if (result != size_t(-1))
                continue;
            // The chunk is full but its bytes are already appended, so the loop goes on with an
            // empty one from where iconv stopped.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a sequence cut at the end): one replacement
            // character for the byte, then go on after it.
            utf8.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
            // Puts the converter back in its initial state, so that the bytes after the bad one
            // are not read in a state left from before it.
            iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        }
        char *out = chunk;
        size_t outLeft = ChunkSize;
        iconv(m_handle, nullptr, nullptr, &out, &outLeft); // a stateful set's closing sequence
        utf8.append(chunk, qsizetype(ChunkSize - outLeft));
        return QString::fromUtf8(utf8);
    }

private:
    iconv_t m_handle;
};

} // namespace

namespace MailCharset {

bool isKnown(const QByteArray &charSet)
{
    const QByteArray name = normalisedName(charSet);
    return readsAsWindows1252(name) || Converter(name).valid();
}

QString decode(QByteArrayView bytes, const QByteArray &charSet)
{
    const QByteArray name = normalisedName(charSet);
    if (!readsAsWindows1252(name)) {
        Converter converter(name);
        if (converter.valid())
            return converter.convert(bytes);
    }
    // Reached by the listed names and by those iconv cannot open.
    return Cp1252::decode(bytes.data(), bytes.size());
}

} // namespace MailCharset

QString MailCharset::decodeUndeclared(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. "caf" followed by byte E9 thus fails as UTF-8 and reads as "café" in Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252::decode(bytes.data(), bytes.size());
}

bool MailCharset::readsAsUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

// The caller decides on UTF-8, because a part cut inside a character would not be valid on its
// own. Bad bytes then become replacement characters; there is no fallback to Windows-1252.
QString MailCharset::decodeUndeclaredPart(QByteArrayView part, bool utf8)
{
    return utf8 ? QString::fromUtf8(part) : Cp1252::decode(part.data(), part.size());
}

QString MailCharset::decodeWords(const QList<HeaderWord> &words)
{
    QString text;
    // Words are joined with nothing between them, so a blank in the result has to come from a
    // word's own bytes.
    for (const HeaderWord &word : words)
        text += word.encoded ? decode(word.bytes, word.charSet) : decodeUndeclared(word.bytes);
    return text;
}

QString MailCharset::decodeHeader(const QByteArray &value)
{
    return decodeWords(DecodeHeaderWords(value));
}
