/*
 * Turns the lines of a raw mail into header values, display text and attachments. Parse copies the
 * header lines to m_headers, reads the fields from them and then hands all the lines to ParseBody.
 * That method flattens multiparts into leaves and enters unnamed embedded messages in place, so
 * text gathers in m_text and files in m_attachedFiles, both in document order. ReadPartHeader
 * gives type and encoding in upper case, which the comparisons with literals rely on.
 */
#include "MimeMessage.h"

#include "MimeCoding.h"
#include "Base64Decoder.h"
#include "UuDecoding.h"

namespace {

bool holdsLineBreak(const MimeLines &lines)
{
    for (const QByteArray &line : lines) {
        if (line.contains('\r') || line.contains('\n'))
            return true;
    }
    return false;
}

// Looser than the decoder's own test for the end: blanks around the word and any letter case are
// accepted, so " END " closes a block.
bool isEndLine(const QByteArray &line)
{
    const QByteArray trimmed = TrimBlanks(line);
    return trimmed.size() == 3 && qstrnicmp(trimmed.constData(), "end", 3) == 0;
}

// The part's text without the CR LF that ends its last line.
QByteArray textWithoutFinalLineBreak(const MimeLines &lines)
{
    QByteArray text = JoinLines(lines);
    // JoinLines ends each line with two bytes. An empty list gives an empty text, which chop
    // leaves empty.
    text.chop(2);
    return text;
}

QByteArray decodeBase64Lines(const MimeLines &lines)
{
    QByteArray data;
    Base64Decoder stream(data);
    for (const QByteArray &line : lines)
        stream.Write(line);
    return data;
}

QByteArray withoutForbiddenNameChars(const QByteArray &name)
{
    QByteArray result = name;
    for (char ch : QByteArrayLiteral("\\/:*?\"<>|"))
        result = RemoveChar(result, ch);
    return result;
}

enum class FieldForm { AsWritten, EncodedWords, AddressList };

} // namespace

void MimeMessage::Parse()
{
    if (m_rawMail.isEmpty())
        return;
    // Multipart splitting compares whole lines, so every line must really be
    // one line, as it is when the text was split by SplitLines.
    const MimeLines lines = holdsLineBreak(m_rawMail) ? SplitLines(JoinLines(m_rawMail)) : m_rawMail;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            break;
        m_headers.append(line);
    }
    ParseHeader();
    // The header lines go along, because ParseBody reads the part's type and encoding from them
    // and skips them itself.
    ParseBody(lines, 0, PartOrigin::WholeMessage);
    if (m_clearRawMailAfterParse)
        m_rawMail.clear();
}

// Needs m_headers filled. A From: field replaces the first guess, and a field that is not found
// leaves its member as it was.
void MimeMessage::ParseHeader()
{
    // A mailbox file's "From sender date" line gives a first guess.
    if (!m_headers.isEmpty())
        m_from = m_headers.first().mid(5, 72);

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
        // GetParamValue would cut a subject such as "a; b" at the semicolon.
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

// When their fields are absent, type and encoding fall back to the MIME defaults. The name in
// Content-Type comes first; the one in Content-Disposition is read only when the first is empty.
MimeMessage::PartHeader MimeMessage::ReadPartHeader(const MimeLines &part)
{
    PartHeader header;
    QByteArray line;
    if (FindHeader("CONTENT-TYPE:", part, line)) {
        header.contentType = AsciiUpperCase(GetParamValue("CONTENT-TYPE:", line));
        header.name = GetParamValue("NAME", line);
    } else {
        header.contentType = "TEXT/PLAIN";
    }
    header.encoding = FindHeader("CONTENT-TRANSFER-ENCODING:", part, line)
                          ? AsciiUpperCase(GetParamValue("CONTENT-TRANSFER-ENCODING:", line))
                          : QByteArray("7BIT");
    if (header.name.isEmpty() && FindHeader("CONTENT-DISPOSITION:", part, line))
        header.name = GetParamValue("FILENAME", line);
    // For name="a;b.txt" the value arrives as ="a;b.txt". Dropping the first byte leaves the
    // quoted name, whose semicolon survives the cut because it stands inside the quotes.
    if (!header.name.isEmpty()) {
        // The value still begins with the parameter's "=".
        header.name = CutAtUnquotedSemicolon(header.name.mid(1));
        // The quotes go before decoding, so that a quote mark that comes out of an encoded word
        // stays in the name.
        header.name = DecodeEncodedWords(StripQuotes(header.name));
    }
    return header;
}

void MimeMessage::ParseBody(MimeLines part, int depth, PartOrigin origin)
{
    const PartHeader header = ReadPartHeader(part);
    // Tested first, so a text part is shown as text even when it has a name.
    if (header.contentType.contains("TEXT")) {
        SkipHeaderBlock(part);
        ParseTextPart(part, header.encoding, origin);
        return;
    }
    const bool multipart = header.contentType.contains("MULTIPART");
    const bool embeddedMessage = header.contentType == "MESSAGE/RFC822";
    // At the limit a container is not opened but attached whole, less its header lines.
    const bool tooDeep = (multipart || embeddedMessage) && depth >= MaxNestingDepth;
    if (multipart && !tooDeep) {
        std::vector<Leaf> leaves;
        SplitMultipart(part, depth, leaves);
        // A leaf can still be a multipart when splitting stopped at MaxNestingDepth. Its depth
        // goes along, so the call attaches it instead of splitting it again.
        for (Leaf &leaf : leaves)
            ParseBody(std::move(leaf.lines), leaf.depth, PartOrigin::BetweenDelimiters);
        return;
    }
    SkipHeaderBlock(part);
    // The name is tested before the message type: a named embedded message becomes a file, and
    // only an unnamed one is opened.
    if (header.encoding == "X-UUENCODE" || !header.name.isEmpty() || tooDeep)
        AddAttachment(part, header.name, header.encoding);
    else if (embeddedMessage)
        ParseBody(std::move(part), depth + 1, origin); // the embedded header now heads the part
    else if (header.encoding == "BASE64" || header.encoding == "QUOTED-PRINTABLE")
        AddAttachment(part, QByteArray(), header.encoding);
    else
        AppendText(part, origin);
}

void MimeMessage::ParseTextPart(MimeLines &part, const QByteArray &encoding, PartOrigin origin)
{
    ExtractUUBlocks(part);
    if (encoding == "QUOTED-PRINTABLE") {
        const QByteArray encoded = origin == PartOrigin::BetweenDelimiters ? textWithoutFinalLineBreak(part)
                                                                           : JoinLines(part);
        m_text.append(SplitLines(DecodeQuotedPrintable(encoded)));
    } else if (encoding == "BASE64") {
        m_text.append(SplitLines(decodeBase64Lines(part)));
    } else {
        AppendText(part, origin);
    }
}

// Lines hold no line ends, so a part that ends in a line break before the
// delimiter shows as one empty last line too many.
void MimeMessage::AppendText(const MimeLines &lines, PartOrigin origin)
{
    // The lines "Hi" and "" before a delimiter give just "Hi", while a whole message keeps both.
    // At most one empty line is dropped.
    const bool delimiterOwnsLastLine = origin == PartOrigin::BetweenDelimiters && !lines.isEmpty()
                                       && lines.last().isEmpty();
    m_text.append(delimiterOwnsLastLine ? lines.first(lines.size() - 1) : lines);
}

// Each "begin" ... "end" block becomes an attachment; the "end" line stays
// in the text.  A block without "end" runs to the end of the part.
void MimeMessage::ExtractUUBlocks(MimeLines &part)
{
    qsizetype begin = 0;
    QByteArray fileName;
    // With "Hi", "begin 644 a.txt", "#86)C", "`", "end", begin is 1 and end is 4. Three lines go,
    // and the search resumes at 1, now the "end" line. The begin line itself is always removed, so
    // the loop comes to an end.
    while (FindUUBegin(part, begin, begin, fileName)) {
        MimeLines block;
        qsizetype end = begin;
        for (; end < part.size() && !isEndLine(part[end]); ++end) {
            if (!part[end].isEmpty())
                block.append(part[end]);
        }
        part.remove(begin, end - begin);
        AddAttachment(block, fileName, "X-UUENCODE");
    }
}

// Appends the leaves of a multipart body in document order.  Delimiter lines
// must match exactly; the preamble and the epilogue are dropped, and the line
// right after a delimiter is always content.
void MimeMessage::SplitMultipart(const MimeLines &part, int depth, std::vector<Leaf> &leaves)
{
    QByteArray contentType;
    if (!FindHeader("CONTENT-TYPE:", part, contentType)
        || !AsciiUpperCase(GetParamValue("CONTENT-TYPE:", contentType)).contains("MULTIPART")
        || depth >= MaxNestingDepth) {
        leaves.push_back({part, depth});
        return;
    }
    MimeLines lines = part;
    SkipHeaderBlock(lines);
    const QByteArray delimiter = GetBoundary(contentType);
    const QByteArray closeDelimiter = delimiter + "--";
    qsizetype i = lines.indexOf(delimiter);
    if (i < 0)
        i = lines.size();
    MimeLines current;
    // With the delimiter "--b", the lines "intro", "--b", "x", "--b", "y", "--b--" start the loop
    // at "x". The second "--b" hands over "x" and steps on to "y", and "--b--" stops the loop.
    for (++i; i < lines.size() && lines[i] != closeDelimiter; ++i) {
        if (lines[i] == delimiter) {
            SplitMultipart(current, depth + 1, leaves);
            current.clear();
            if (++i >= lines.size())
                break;
        }
        current.append(lines[i]);
    }
    // The part before the closing delimiter, or before the end of the lines when there is none, is
    // still in current.
    SplitMultipart(current, depth + 1, leaves);
}

void MimeMessage::AddAttachment(const MimeLines &part, const QByteArray &name, const QByteArray &encoding)
{
    QByteArray data;
    if (encoding == "BASE64")
        data = decodeBase64Lines(part);
    else if (encoding == "X-UUENCODE")
        data = DecodeUULines(part);
    else if (encoding == "QUOTED-PRINTABLE")
        data = DecodeQuotedPrintable(textWithoutFinalLineBreak(part));
    else
        data = textWithoutFinalLineBreak(part);
    // The data is decoded before Add is called, so a uuencode error that throws leaves no empty
    // item in the list.
    m_attachedFiles.Add(withoutForbiddenNameChars(name)).SetData(data);
}
