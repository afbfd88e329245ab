#include "MimeMessage.h"

#include "MailCharset.h"
#include "MimeCoding.h"
#include "UuDecoding.h"

namespace {

QByteArrayView trimmedBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && IsBlankOrControl(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && IsBlankOrControl(line.back()))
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

// The charset parameter of a Content-Type line, without quotes; empty when
// the line declares none.
QByteArray charSetParameter(const QByteArray &contentTypeLine)
{
    const std::optional<QByteArray> value = GetParameter("CHARSET", contentTypeLine);
    return value ? trimmedBlanks(StripQuotes(*value)).toByteArray() : QByteArray();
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

// The envelope sender of a "From sender date" line: its first word.
QByteArrayView envelopeSender(QByteArrayView line)
{
    QByteArrayView sender = line.sliced(MailboxFromLine.size());
    while (!sender.isEmpty() && (sender.front() == ' ' || sender.front() == '\t'))
        sender = sender.sliced(1);
    qsizetype end = 0;
    while (end < sender.size() && sender[end] != ' ' && sender[end] != '\t')
        ++end;
    return sender.first(qMin(end, MailboxSenderLength));
}

Attachment::Encoding attachmentEncoding(const QByteArray &encoding)
{
    if (encoding == "BASE64")
        return Attachment::Encoding::Base64;
    if (encoding == "X-UUENCODE")
        return Attachment::Encoding::Uuencode;
    if (encoding == "QUOTED-PRINTABLE")
        return Attachment::Encoding::QuotedPrintable;
    return Attachment::Encoding::AsWritten; // binary, 8bit, 7bit: the bytes as they are
}

} // namespace

void MimeMessage::Parse()
{
    if (m_rawMail.isEmpty())
        return;
    // Multipart splitting compares whole lines, so every line must really be
    // one line, as it is when the text was split by SplitLines.
    const MimeLines lines = m_rawMail.holdsLineBreak() ? SplitLines(JoinLines(m_rawMail)) : m_rawMail;
    m_headers.append(lines.mid(0, HeaderBlockSize(lines)));
    ParseHeader();
    ParseBody(lines, 0, PartOrigin::WholeMessage);
    if (m_clearRawMailAfterParse)
        m_rawMail.clear();
}

void MimeMessage::ParseHeader()
{
    // Without a From field, only a mailbox file's envelope line names a
    // sender: its address, not the date that follows.
    if (!m_headers.isEmpty() && m_headers.first().startsWith(MailboxFromLine)) {
        m_from = envelopeSender(m_headers.first()).toByteArray();
        m_fromText = MailCharset::decodeUndeclared(m_from);
    }

    struct Field
    {
        const char *name;
        QByteArray MimeMessage::*property;
        FieldForm form;
        QString MimeMessage::*text = nullptr;
    };
    static const Field fields[] = {
        {"FROM:", &MimeMessage::m_from, FieldForm::EncodedWords, &MimeMessage::m_fromText},
        {"SENDER:", &MimeMessage::m_sender, FieldForm::AddressList},
        {"MESSAGE-ID:", &MimeMessage::m_messageId, FieldForm::AsWritten},
        {"IN-REPLY-TO:", &MimeMessage::m_inReplyTo, FieldForm::AsWritten},
        {"RETURN-PATH:", &MimeMessage::m_returnPath, FieldForm::AsWritten},
        {"REPLY-TO:", &MimeMessage::m_replyTo, FieldForm::AddressList},
        {"TO:", &MimeMessage::m_sendTo, FieldForm::AddressList},
        {"CC:", &MimeMessage::m_cc, FieldForm::AddressList},
        {"DATE:", &MimeMessage::m_date, FieldForm::AsWritten},
        {"SUBJECT:", &MimeMessage::m_subject, FieldForm::EncodedWords, &MimeMessage::m_subjectText},
    };
    QByteArray line;
    for (const Field &field : fields) {
        if (!FindHeader(field.name, m_headers, line))
            continue;
        const QByteArray value = GetFieldValue(field.name, line);
        switch (field.form) {
        case FieldForm::AsWritten:
            this->*field.property = value;
            break;
        case FieldForm::EncodedWords: {
            const QList<HeaderWord> words = DecodeHeaderWords(value);
            QByteArray &bytes = this->*field.property;
            bytes.clear();
            for (const HeaderWord &word : words)
                bytes += word.bytes;
            this->*field.text = MailCharset::decodeWords(words);
            break;
        }
        case FieldForm::AddressList:
            this->*field.property = FormatAddressList(value);
            break;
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
        return {extended->value, extended->charSet, MailCharset::decode(extended->value, extended->charSet)};
    const std::optional<QByteArray> value = GetParameter(parameter, line);
    if (!value)
        return {};
    FileName name;
    const QList<HeaderWord> words = DecodeHeaderWords(StripQuotes(*value));
    for (const HeaderWord &word : words) {
        name.bytes += word.bytes;
        if (word.encoded && name.charSet.isEmpty())
            name.charSet = word.charSet;
    }
    name.text = MailCharset::decodeWords(words);
    return name;
}

MimeMessage::PartHeader MimeMessage::ReadPartHeader(const MimeLines &part)
{
    PartHeader header;
    QByteArray line;
    if (FindHeader("CONTENT-TYPE:", part, line)) {
        header.contentType = AsciiUpperCase(GetParamValue("CONTENT-TYPE:", line));
        header.name = fileNameParameter("NAME", line);
        // Some mail programs name the file of a part in its type, as its disposition would.
        if (header.name.bytes.isEmpty())
            header.name = fileNameParameter("FILENAME", line);
        header.charSet = charSetParameter(line);
    } else {
        header.contentType = "TEXT/PLAIN";
    }
    header.encoding = FindHeader("CONTENT-TRANSFER-ENCODING:", part, line)
                          ? AsciiUpperCase(GetParamValue("CONTENT-TRANSFER-ENCODING:", line))
                          : QByteArray("7BIT");
    if (FindHeader("CONTENT-DISPOSITION:", part, line)) {
        header.attachmentDisposition = AsciiUpperCase(GetParamValue("CONTENT-DISPOSITION:", line)) == "ATTACHMENT";
        if (header.name.bytes.isEmpty())
            header.name = fileNameParameter("FILENAME", line);
    }
    if (FindHeader("CONTENT-ID:", part, line))
        header.contentId = angleBracketsRemoved(GetFieldValue("CONTENT-ID:", line));
    return header;
}

void MimeMessage::ParseBody(MimeLines part, int depth, PartOrigin origin)
{
    const PartHeader header = ReadPartHeader(part);
    const QByteArrayView mediaType = mediaTypeOf(header.contentType);
    // A part that is named or disposed as an attachment is a file, text or
    // not, as every mail reader lists it.
    const bool attached = !header.name.bytes.isEmpty() || header.attachmentDisposition;
    if (mediaType == "TEXT" && !attached) {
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
    // An embedded message is read as part of this one unless it is named.
    if (header.encoding == "X-UUENCODE" || !header.name.bytes.isEmpty() || tooDeep
        || (header.attachmentDisposition && !embeddedMessage)) {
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
        m_text.append(SplitLines(Attachment::Decoded(part, Attachment::Encoding::Base64)));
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
            AddAttachment(FileName{fileName, {}, MailCharset::decodeUndeclared(fileName)}, *data);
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
    // Decoded when asked for: a message's files together may be larger than
    // the message, and only one at a time need be held.
    Attachment &file = NewAttachment(header.name, header.contentId);
    file.SetEncodedData(part, attachmentEncoding(header.encoding));
    file.SetPartType(header.contentType, header.charSet);
}

void MimeMessage::AddAttachment(const FileName &name, const QByteArray &data)
{
    NewAttachment(name, QByteArray()).SetData(data);
}

Attachment &MimeMessage::NewAttachment(const FileName &name, const QByteArray &contentId)
{
    Attachment &file = m_attachedFiles.Add(Attachment::WithoutReservedChars(name.bytes));
    file.SetNameCharSet(name.charSet);
    if (!name.text.isEmpty())
        file.SetName(Attachment::WithoutReservedChars(name.text));
    file.SetContentId(contentId);
    return file;
}
