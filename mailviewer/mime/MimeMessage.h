#pragma once

#include "MimeHeader.h"
#include "Attachments.h"

#include <QString>

#include <vector>

// One Internet mail message decoded from its raw lines: the header fields,
// the text lines of its text parts and its attachments.  The fields, text
// lines and attachments are bytes as the message holds them; From, Subject
// and the attachments' names are also given as text, each encoded word read
// in its own character set.  A part that is named or disposed as an
// attachment is one, text or not.  Attachments are decoded when their bytes
// are asked for.  Parse appends to what an earlier Parse left, so a message
// gets a fresh MimeMessage.
class MimeMessage
{
public:
    enum TPriority { prHighest, prHigh, prNormal, prLow, prLowest };
    enum TTextEncoding { te8Bit, teBase64 };

    // Multiparts and embedded messages nested deeper than this are taken as
    // one attachment each, so hostile nesting cannot exhaust the stack.
    static constexpr int MaxNestingDepth = 32;

    // Where the lines of one text part lie in Text, with what its header
    // declares, so that a viewer can show each part in its own character set.
    struct TextPart
    {
        qsizetype firstLine = 0;
        qsizetype lineCount = 0;
        QByteArray contentType; // upper case, "TEXT/PLAIN" when undeclared
        QByteArray charSet;     // as declared; empty when the part declares none
    };

    MimeMessage() = default;
    MimeMessage(const MimeMessage &) = delete;
    MimeMessage &operator=(const MimeMessage &) = delete;

    // Decodes RawMail into Headers, the header-field properties, Text and
    // AttachedFiles; nothing when RawMail is empty.  Never fails: what cannot
    // be decoded stays as it was written (a "begin" block that is no
    // uuencoded data stays text, a broken x-uuencode part is kept as written).
    void Parse();

    MimeLines &RawMail() { return m_rawMail; }
    const MimeLines &RawMail() const { return m_rawMail; }
    const MimeLines &Headers() const { return m_headers; }
    const MimeLines &Text() const { return m_text; }
    void SetText(const MimeLines &lines) { m_text = lines; }
    const MimeLines &ExtraHeaders() const { return m_extraHeaders; }
    void SetExtraHeaders(const MimeLines &lines) { m_extraHeaders = lines; }
    const std::vector<TextPart> &TextParts() const { return m_textParts; }
    Attachments &AttachedFiles() { return m_attachedFiles; }
    const Attachments &AttachedFiles() const { return m_attachedFiles; }

    const QByteArray &From() const { return m_from; }
    void SetFrom(const QByteArray &value) { m_from = value; }
    const QByteArray &Sender() const { return m_sender; }
    const QByteArray &MessageId() const { return m_messageId; }
    const QByteArray &InReplyTo() const { return m_inReplyTo; }
    const QByteArray &ReturnPath() const { return m_returnPath; }
    const QByteArray &ReplyTo() const { return m_replyTo; }
    void SetReplyTo(const QByteArray &value) { m_replyTo = value; }
    const QByteArray &SendTo() const { return m_sendTo; }
    void SetSendTo(const QByteArray &value) { m_sendTo = value; }
    const QByteArray &CC() const { return m_cc; }
    void SetCC(const QByteArray &value) { m_cc = value; }
    const QByteArray &BCC() const { return m_bcc; }
    void SetBCC(const QByteArray &value) { m_bcc = value; }
    // The Date field as written.
    const QByteArray &Date() const { return m_date; }
    const QByteArray &Subject() const { return m_subject; }
    void SetSubject(const QByteArray &value) { m_subject = value; }
    // From and Subject as their reader sees them: each encoded word in its
    // own character set (an unknown one as Windows-1252), the bytes outside
    // encoded words as UTF-8 when they are valid UTF-8, else Windows-1252.
    const QString &FromText() const { return m_fromText; }
    const QString &SubjectText() const { return m_subjectText; }
    // Upper case, of the message's own header.
    const QByteArray &ContentType() const { return m_contentType; }
    const QByteArray &ContentTransferEncoding() const { return m_contentTransferEncoding; }

    const QByteArray &UserName() const { return m_userName; }
    void SetUserName(const QByteArray &value) { m_userName = value; }
    TPriority Priority() const { return m_priority; }
    void SetPriority(TPriority value) { m_priority = value; }
    const QByteArray &CharSet() const { return m_charSet; }
    void SetCharSet(const QByteArray &value) { m_charSet = value; }
    bool ClearRawMailAfterParse() const { return m_clearRawMailAfterParse; }
    void SetClearRawMailAfterParse(bool value) { m_clearRawMailAfterParse = value; }
    TTextEncoding TextEncoding() const { return m_textEncoding; }
    void SetTextEncoding(TTextEncoding value) { m_textEncoding = value; }

private:
    struct FileName
    {
        QByteArray bytes;   // quotes, encoded words and %XX escapes decoded
        QByteArray charSet; // that the name's first encoded word declares; empty when none
        QString text;       // each encoded word in its own character set
    };
    struct PartHeader
    {
        QByteArray contentType; // upper case
        FileName name;
        QByteArray encoding; // upper case
        QByteArray charSet;
        QByteArray contentId; // without its angle brackets
        bool attachmentDisposition = false;
    };
    // Where a part's lines come from.  Between two delimiters the line break
    // before the second delimiter belongs to that delimiter, not to the part.
    enum class PartOrigin { WholeMessage, BetweenDelimiters };
    struct Leaf
    {
        MimeLines lines;
        int depth = 0;
    };

    void ParseHeader();
    static FileName fileNameParameter(const QByteArray &parameter, const QByteArray &line);
    static PartHeader ReadPartHeader(const MimeLines &part);
    void ParseBody(MimeLines part, int depth, PartOrigin origin);
    void ParseTextPart(MimeLines &part, const QByteArray &encoding, PartOrigin origin);
    void NoteTextPart(qsizetype firstLine, const PartHeader &header);
    void AppendText(const MimeLines &lines, PartOrigin origin);
    void ExtractUUBlocks(MimeLines &part);
    static void SplitMultipart(const MimeLines &lines, int depth, std::vector<Leaf> &leaves);
    void AddAttachment(const MimeLines &part, const PartHeader &header);
    void AddAttachment(const FileName &name, const QByteArray &data);
    Attachment &NewAttachment(const FileName &name, const QByteArray &contentId);

    TPriority m_priority = prNormal;
    QByteArray m_userName;
    QByteArray m_from;
    QByteArray m_sender;
    QByteArray m_messageId;
    QByteArray m_inReplyTo;
    QByteArray m_returnPath;
    QByteArray m_replyTo;
    QByteArray m_sendTo;
    QByteArray m_cc;
    QByteArray m_bcc;
    QByteArray m_date;
    QByteArray m_subject;
    QString m_fromText;
    QString m_subjectText;
    MimeLines m_text;
    std::vector<TextPart> m_textParts;
    MimeLines m_extraHeaders;
    Attachments m_attachedFiles;
    QByteArray m_contentType;
    QByteArray m_contentTransferEncoding;
    MimeLines m_headers;
    QByteArray m_charSet = "ISO-8859-1";
    MimeLines m_rawMail;
    bool m_clearRawMailAfterParse = false;
    TTextEncoding m_textEncoding = te8Bit;
};
