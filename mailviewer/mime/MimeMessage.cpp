#include "MimeMessage.h"

#include "MimeCoding.h"
#include "Base64Decoder.h"
#include "UuDecoding.h"

namespace {

bool isBlankOrControl(char ch)
{
    return static_cast<unsigned char>(ch) <= ' ';
}

QByteArrayView trimmedBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && isBlankOrControl(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isBlankOrControl(line.back()))
        line.chop(1);
    return line;
}

bool isEndLine(QByteArrayView line)
{
    const QByteArrayView trimmed = trimmedBlanks(line);
    return trimmed.size() == 3 && qstrnicmp(trimmed.data(), "end", 3) == 0;
}

// For every line, the first line at or after it that ends a uuencode block
// (the part's size when none follows).
std::vector<qsizetype> endLinesOf(const MimeLines &part)
{
    std::vector<qsizetype> endLine(part.size() + 1, part.size());
    for (qsizetype i = part.size() - 1; i >= 0; --i)
        endLine[i] = isEndLine(part[i]) ? i : endLine[i + 1];
    return endLine;
}

// A delimiter line may carry blanks and tabs after the boundary (RFC 2046's
// transport padding).
bool isDelimiterLine(QByteArrayView line, const QByteArray &delimiter)
{
    if (!line.startsWith(delimiter))
        return false;
    for (char ch : line.sliced(delimiter.size())) {
        if (ch != ' ' && ch != '\t')
            return false;
    }
    return true;
}

// The top-level media type of an upper-case content type ("TEXT" of
// "TEXT/HTML").  A type without "/" is not valid, and RFC 2045 takes such a
// part as plain text.
QByteArrayView mediaTypeOf(const QByteArray &contentType)
{
    const qsizetype slash = contentType.indexOf('/');
    return slash < 0 ? QByteArrayView("TEXT") : trimmedBlanks(QByteArrayView(contentType).first(slash));
}

QByteArray decodeBase64(const MimeLines &lines)
{
    const MimeLines::Bytes encoded = lines.bytesAsWritten();
    QByteArray data;
    Base64Decoder stream(data);
    stream.Write(encoded.view);
    return data;
}

// The lines of an x-uuencode part from its begin line on (the first line
// when it names none).
QByteArray decodeUuencodedPart(const MimeLines &part)
{
    qsizetype begin = 0;
    QByteArray fileName;
    if (!FindUUBegin(part, 0, begin, fileName))
        begin = 0;
    if (std::optional<QByteArray> data = DecodeUULines(part.mid(begin)))
        return *data;
    return part.bytesAsWritten().view.toByteArray();
}

QByteArray withoutForbiddenNameChars(const QByteArray &name)
{
    QByteArray result = name;
    for (char ch : QByteArrayLiteral("\\/:*?\"<>|"))
        result = RemoveChar(result, ch);
    return result;
}

// The charset parameter of a Content-Type line, without quotes; empty when
// the line declares none.
QByteArray charSetParameter(const QByteArray &contentTypeLine)
{
    const QByteArray value = GetParamValue("CHARSET", contentTypeLine);
    if (!value.startsWith('='))
        return {};
    return trimmedBlanks(StripQuotes(CutAtUnquotedSemicolon(value.mid(1)))).toByteArray();
}

QByteArray angleBracketsRemoved(const QByteArray &value)
{
    QByteArrayView id = trimmedBlanks(value);
    if (id.startsWith('<') && id.endsWith('>') && id.size() >= 2)
        id = id.sliced(1, id.size() - 2);
    return id.toByteArray();
}

enum class FieldForm { AsWritten, EncodedWords, AddressList };

// A mailbox file's "From sender date" line, which names the envelope's sender.
const QByteArray MailboxFromLine = "From ";
constexpr qsizetype MailboxSenderLength = 72;

} // namespace

void MimeMessage::Parse()
{
    if (m_rawMail.isEmpty())
        return;
    // Multipart splitting compares whole lines, so every line must really be
    // one line, as it is when the text was split by SplitLines.
    const MimeLines lines = m_rawMail.holdsLineBreak() ? SplitLines(JoinLines(m_rawMail)) : m_rawMail;
    qsizetype headerLines = 0;
    while (headerLines < lines.size() && !lines[headerLines].isEmpty())
        ++headerLines;
    m_headers.append(lines.mid(0, headerLines));
    ParseHeader();
    ParseBody(lines, 0, PartOrigin::WholeMessage);
    if (m_clearRawMailAfterParse)
        m_rawMail.clear();
}

void MimeMessage::ParseHeader()
{
    // Without a From field, only a mailbox file's envelope line names a sender.
    if (!m_headers.isEmpty() && m_headers.first().startsWith(MailboxFromLine)) {
        const QByteArrayView sender = m_headers.first().sliced(MailboxFromLine.size());
        m_from = sender.first(qMin(sender.size(), MailboxSenderLength)).toByteArray();
    }

    struct Field
    {
        const char *name;
        QByteArray MimeMessage::*property;
        FieldForm form;
    };
    static const Field fields[] = {
        {"FROM:", &MimeMessage::m_from, FieldForm::EncodedWords},
        {"SENDER:", &MimeMessage::m_sender, FieldForm::AddressList},
        {"MESSAGE-ID:", &MimeMessage::m_messageId, FieldForm::AsWritten},
        {"IN-REPLY-TO:", &MimeMessage::m_inReplyTo, FieldForm::AsWritten},
        {"RETURN-PATH:", &MimeMessage::m_returnPath, FieldForm::AsWritten},
        {"REPLY-TO:", &MimeMessage::m_replyTo, FieldForm::AddressList},
        {"TO:", &MimeMessage::m_sendTo, FieldForm::AddressList},
        {"CC:", &MimeMessage::m_cc, FieldForm::AddressList},
        {"DATE:", &MimeMessage::m_date, FieldForm::AsWritten},
        {"SUBJECT:", &MimeMessage::m_subject, FieldForm::EncodedWords},
    };
    QByteArray line;
    for (const Field &field : fields) {
        if (!FindHeader(field.name, m_headers, line))
            continue;
        const QByteArray value = GetFieldValue(field.name, line);
        switch (field.form) {
        case FieldForm::AsWritten: this->*field.property = value; break;
        case FieldForm::EncodedWords: this->*field.property = DecodeEncodedWords(value); break;
        case FieldForm::AddressList: this->*field.property = FormatAddressList(value); break;
        }
    }
    const PartHeader header = ReadPartHeader(m_headers);
    m_contentType = header.contentType;
    m_contentTransferEncoding = header.encoding;
}

// A file name parameter in its extended form (RFC 2231), or else as written,
// possibly in quotes and with encoded words.
MimeMessage::FileName MimeMessage::fileNameParameter(const QByteArray &parameter, const QByteArray &line)
{
    if (const std::optional<ExtendedParamValue> extended = GetExtendedParamValue(parameter, line))
        return {extended->value, extended->charSet};
    QByteArray value = GetParamValue(parameter, line);
    // The value still begins with the parameter's "="; a "*" there belongs to
    // the extended form of a longer name ("FILENAME*" for "NAME").
    if (value.isEmpty() || value.startsWith('*'))
        return {};
    value = StripQuotes(CutAtUnquotedSemicolon(value.mid(1)));
    return {DecodeEncodedWords(value), EncodedWordsCharSet(value)};
}

MimeMessage::PartHeader MimeMessage::ReadPartHeader(const MimeLines &part)
{
    PartHeader header;
    QByteArray line;
    if (FindHeader("CONTENT-TYPE:", part, line)) {
        header.contentType = AsciiUpperCase(GetParamValue("CONTENT-TYPE:", line));
        header.name = fileNameParameter("NAME", line);
        header.charSet = charSetParameter(line);
    } else {
        header.contentType = "TEXT/PLAIN";
    }
    header.encoding = FindHeader("CONTENT-TRANSFER-ENCODING:", part, line)
                          ? AsciiUpperCase(GetParamValue("CONTENT-TRANSFER-ENCODING:", line))
                          : QByteArray("7BIT");
    if (header.name.bytes.isEmpty() && FindHeader("CONTENT-DISPOSITION:", part, line))
        header.name = fileNameParameter("FILENAME", line);
    if (FindHeader("CONTENT-ID:", part, line))
        header.contentId = angleBracketsRemoved(GetFieldValue("CONTENT-ID:", line));
    return header;
}

void MimeMessage::ParseBody(MimeLines part, int depth, PartOrigin origin)
{
    const PartHeader header = ReadPartHeader(part);
    const QByteArrayView mediaType = mediaTypeOf(header.contentType);
    if (mediaType == "TEXT") {
        SkipHeaderBlock(part);
        const qsizetype firstLine = m_text.size();
        ParseTextPart(part, header.encoding, origin);
        NoteTextPart(firstLine, header);
        return;
    }
    const bool multipart = mediaType == "MULTIPART";
    const bool embeddedMessage = header.contentType == "MESSAGE/RFC822";
    const bool tooDeep = (multipart || embeddedMessage) && depth >= MaxNestingDepth;
    if (multipart && !tooDeep) {
        std::vector<Leaf> leaves;
        SplitMultipart(part, depth, leaves);
        for (Leaf &leaf : leaves)
            ParseBody(std::move(leaf.lines), leaf.depth, PartOrigin::BetweenDelimiters);
        return;
    }
    SkipHeaderBlock(part);
    if (header.encoding == "X-UUENCODE" || !header.name.bytes.isEmpty() || tooDeep) {
        AddAttachment(part, header);
    } else if (embeddedMessage) {
        ParseBody(std::move(part), depth + 1, origin); // the embedded header now heads the part
    } else if (header.encoding == "BASE64" || header.encoding == "QUOTED-PRINTABLE") {
        PartHeader unnamed = header;
        unnamed.name = FileName();
        AddAttachment(part, unnamed);
    } else {
        const qsizetype firstLine = m_text.size();
        AppendText(part, origin);
        NoteTextPart(firstLine, header);
    }
}

void MimeMessage::NoteTextPart(qsizetype firstLine, const PartHeader &header)
{
    // Uuencoded blocks leave the text, so the part may have added nothing.
    if (m_text.size() > firstLine)
        m_textParts.push_back({firstLine, m_text.size() - firstLine, header.contentType, header.charSet});
}

void MimeMessage::ParseTextPart(MimeLines &part, const QByteArray &encoding, PartOrigin origin)
{
    ExtractUUBlocks(part);
    if (encoding == "QUOTED-PRINTABLE") {
        const QByteArray decoded = origin == PartOrigin::BetweenDelimiters
                                       ? DecodeQuotedPrintable(part.bytesAsWritten().view)
                                       : DecodeQuotedPrintable(JoinLines(part));
        m_text.append(SplitLines(decoded));
    } else if (encoding == "BASE64") {
        m_text.append(SplitLines(decodeBase64(part)));
    } else {
        AppendText(part, origin);
    }
}

// Lines hold no line ends, so a part that ends in a line break before the
// delimiter shows as one empty last line too many.
void MimeMessage::AppendText(const MimeLines &lines, PartOrigin origin)
{
    const bool delimiterOwnsLastLine = origin == PartOrigin::BetweenDelimiters && !lines.isEmpty()
                                       && lines.last().isEmpty();
    m_text.append(delimiterOwnsLastLine ? lines.mid(0, lines.size() - 1) : lines);
}

// Each "begin" ... "end" block that holds uuencoded data becomes an
// attachment; the "end" line stays in the text, and so does a block that does
// not decode.  A block without "end" runs to the end of the part.  The lines
// are scanned a bounded number of times, however many blocks there are.
void MimeMessage::ExtractUUBlocks(MimeLines &part)
{
    qsizetype begin = 0;
    QByteArray fileName;
    bool found = FindUUBegin(part, 0, begin, fileName);
    if (!found)
        return;
    const std::vector<qsizetype> endLine = endLinesOf(part);
    QList<MimeLines::Range> blocks;
    while (found) {
        const qsizetype end = endLine[begin];
        qsizetype next = part.size();
        QByteArray nextName;
        found = FindUUBegin(part, begin + 1, next, nextName);
        // A begin line within the block is no uuencoded line, so decoding
        // never reads past it.
        const qsizetype decodedEnd = found ? qMin(end, next + 1) : end;
        if (const std::optional<QByteArray> data = DecodeUULines(part.mid(begin, decodedEnd - begin))) {
            AddAttachment(FileName{fileName, {}}, *data);
            blocks.append({begin, end - begin});
            if (found && next < end)
                found = FindUUBegin(part, end, next, nextName);
        }
        begin = next;
        fileName = nextName;
    }
    if (!blocks.isEmpty())
        part = part.without(blocks);
}

// Appends the leaves of a multipart body in document order.  A delimiter is
// a line of the boundary and optional blanks; the preamble and the epilogue
// are dropped, and the line right after a delimiter is always content.
void MimeMessage::SplitMultipart(const MimeLines &part, int depth, std::vector<Leaf> &leaves)
{
    QByteArray contentType;
    if (!FindHeader("CONTENT-TYPE:", part, contentType)
        || mediaTypeOf(AsciiUpperCase(GetParamValue("CONTENT-TYPE:", contentType))) != "MULTIPART"
        || depth >= MaxNestingDepth) {
        leaves.push_back({part, depth});
        return;
    }
    MimeLines lines = part;
    SkipHeaderBlock(lines);
    const QByteArray delimiter = GetBoundary(contentType);
    const QByteArray closeDelimiter = delimiter + "--";
    const qsizetype size = lines.size();
    qsizetype i = 0;
    while (i < size && !isDelimiterLine(lines[i], delimiter))
        ++i;
    qsizetype partStart = qMin(i + 1, size);
    for (++i; i < size && !isDelimiterLine(lines[i], closeDelimiter); ++i) {
        if (isDelimiterLine(lines[i], delimiter)) {
            SplitMultipart(lines.mid(partStart, i - partStart), depth + 1, leaves);
            partStart = i + 1;
            if (++i >= size)
                break;
        }
    }
    const qsizetype partEnd = qMin(i, size);
    SplitMultipart(lines.mid(partStart, qMax<qsizetype>(0, partEnd - partStart)), depth + 1, leaves);
}

void MimeMessage::AddAttachment(const MimeLines &part, const PartHeader &header)
{
    const QByteArray &encoding = header.encoding;
    QByteArray data;
    if (encoding == "BASE64")
        data = decodeBase64(part);
    else if (encoding == "X-UUENCODE")
        data = decodeUuencodedPart(part);
    else if (encoding == "QUOTED-PRINTABLE")
        data = DecodeQuotedPrintable(part.bytesAsWritten().view);
    else
        data = part.bytesAsWritten().view.toByteArray(); // binary, 8bit, 7bit: the bytes as they are
    AddAttachment(header.name, data, header.contentId);
}

void MimeMessage::AddAttachment(const FileName &name, const QByteArray &data, const QByteArray &contentId)
{
    Attachment &file = m_attachedFiles.Add(withoutForbiddenNameChars(name.bytes));
    file.SetNameCharSet(name.charSet);
    file.SetContentId(contentId);
    file.SetData(data);
}
