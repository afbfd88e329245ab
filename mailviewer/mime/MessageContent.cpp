/*
 * Parses one raw mail and works out from it the texts, file names and notices shown for it. The
 * constructor does the parsing; the methods after it are const and read the parsed m_message, so
 * they can be called in any order. Body text goes from line ranges through partText into
 * characters; Html falls back on Text, and Text also takes in the plain text files. An
 * attachment's index means the same in AttachmentRows, ProposedFileName and SaveAttachment: its
 * place in AttachedFiles.
 */
#include "MessageContent.h"

#include "AppError.h"
#include "Cp1252.h"
#include "MailCharset.h"
#include "MimeCoding.h"
#include "ViewerFileRoutines.h"
#include "ViewerFormats.h"

#include <QRegularExpression>

namespace {

// Counted in UTF-8 bytes, not characters: 200 ASCII letters fit, but only 100 letters of two bytes
// each.
constexpr qsizetype MaxProposedNameBytes = 200;
// A field's name is a word; a longer one is shown cut, as the notice about
// it is to be read.
constexpr qsizetype MaxShownFieldNameBytes = 40;
const QString NamelessAttachment = QStringLiteral("attachment");

// A prefix test, so whatever follows the type does not matter; it is case-sensitive and so needs
// the type in upper case.
bool isHtmlPart(const MimeMessage::TextPart &part)
{
    return part.contentType.startsWith("TEXT/HTML");
}

bool isInlineTextFile(const Attachment &file)
{
    return file.PartContentType() == "TEXT/PLAIN";
}

// A name cut to maxBytes keeps its extension when the stem can give way.
QString cutKeepingExtension(const QString &name, qsizetype maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 begins the name itself and not an extension.
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The stem keeps more than half of the limit: with 200 bytes, ".pdf" leaves it 196, while an
    // extension of 100 bytes or more is cut like any other text.
    if (extension.isEmpty() || extension.toUtf8().size() >= maxBytes / 2)
        return CutToUtf8Bytes(name, maxBytes);
    return CutToUtf8Bytes(name.left(dot), maxBytes - extension.toUtf8().size()) + extension;
}

} // namespace

MessageContent::MessageContent(const QByteArray &rawText)
{
    // Parse works on the lines held in RawMail, so they must be in place first.
    m_message.RawMail() = SplitLines(rawText);
    m_message.Parse();
}

QString MessageContent::From() const
{
    return m_message.FromText().trimmed();
}

QString MessageContent::Subject() const
{
    return m_message.SubjectText().trimmed();
}

QString MessageContent::Sent() const
{
    return MailCharset::decodeHeader(m_message.Date()).trimmed();
}

QString MessageContent::partText(const MimeMessage::TextPart &part) const
{
    // firstLine and lineCount index the lines of m_message.Text(), not those of the raw mail.
    const MimeLines lines = m_message.Text().mid(part.firstLine, part.lineCount);
    return MailCharset::decode(JoinLines(lines), part.charSet);
}

QString MessageContent::Text() const
{
    QString text;
    qsizetype line = 0;
    const auto appendUndeclared = [&](qsizetype upTo) {
        if (upTo > line)
            text += Cp1252::decode(JoinLines(m_message.Text().mid(line, upTo - line)));
    };
    for (const MimeMessage::TextPart &part : m_message.TextParts()) {
        appendUndeclared(part.firstLine);
        text += partText(part);
        line = part.firstLine + part.lineCount;
    }
    appendUndeclared(m_message.Text().size());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one line end goes; further blank lines at the end stay.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Plain text files are read where they stand, after the message's own text.
    const Attachments &files = m_message.AttachedFiles();
    for (qsizetype i = 0; i < files.Count(); ++i) {
        const Attachment &file = files.Items(i);
        if (!isInlineTextFile(file))
            continue;
        QString fileText = MailCharset::decode(file.Data(), file.PartCharSet());
        fileText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A blank line parts the file from what stands before it, and is left out when nothing
        // does.
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += fileText;
    }
    return text;
}

QString MessageContent::Html() const
{
    QString html;
    for (const MimeMessage::TextPart &part : m_message.TextParts()) {
        if (isHtmlPart(part))
            html += partText(part);
    }
    // HTML parts that decode to nothing count as none, and the text is shown instead.
    if (!html.isEmpty())
        return html;
    return QStringLiteral("<pre style=\"white-space: pre-wrap\">%1</pre>").arg(Text().toHtmlEscaped());
}

QString MessageContent::Source() const
{
    // The lines are read as the whole message reads, whatever the bytes left
    // out of its long lines.
    const MimeLines &lines = m_message.RawMail();
    // Testing line by line answers for the whole mail, as a line feed never stands inside a UTF-8
    // character. The full lines are tested, not the cut ones, and a single line that fails makes
    // the whole source Windows-1252.
    bool utf8 = true;
    qsizetype shownSize = 0;
    for (const QByteArrayView line : lines) {
        utf8 = utf8 && MailCharset::readsAsUtf8(line);
        shownSize += qMin(line.size(), MaxShownLineLength) + 1;
    }
    QByteArray shown;
    shown.reserve(shownSize);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown.append('\n');
        shown.append(lines[i].first(qMin(lines[i].size(), MaxShownLineLength)));
    }
    return MailCharset::decodeUndeclaredPart(shown, utf8);
}

QString MessageContent::SourceNotice() const
{
    const MimeLines &lines = m_message.RawMail();
    qsizetype firstCut = -1;
    qsizetype cutCount = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].size() <= MaxShownLineLength)
            continue;
        if (cutCount++ == 0)
            firstCut = i;
    }
    if (cutCount == 0)
        return {};
    const QString limit = ViewerFormats::SizeText(quint64(MaxShownLineLength));
    // The lines are numbered as the source's margin numbers them, from 0.
    if (cutCount == 1)
        return QStringLiteral("Line %1 is %2 bytes long: only its first %3 bytes are shown.")
            .arg(firstCut)
            .arg(ViewerFormats::SizeText(quint64(lines[firstCut].size())), limit);
    // The two-argument arg fills %1 and both places of %2 in one pass, which leaves %3 for the
    // line number.
    return QStringLiteral("%1 lines are longer than %2 bytes, the first of them line %3: only the first %2 bytes of "
                          "each are shown.")
        .arg(ViewerFormats::NumberText(cutCount), limit)
        .arg(firstCut);
}

QList<MessageContent::AttachmentRow> MessageContent::AttachmentRows() const
{
    QList<AttachmentRow> rows;
    const Attachments &files = m_message.AttachedFiles();
    for (qsizetype i = 0; i < files.Count(); ++i) {
        const Attachment &file = files.Items(i);
        rows.append({file.Name(), QString::fromLatin1(file.ContentType()), quint64(file.Size()), file.Damaged()});
    }
    return rows;
}

QByteArray MessageContent::ContentIdData(const QString &contentId) const
{
    const QByteArray wanted = contentId.toUtf8();
    const Attachments &files = m_message.AttachedFiles();
    for (qsizetype i = 0; i < files.Count(); ++i) {
        // An empty id must match nothing, or it would find the first attachment whose own id is
        // empty. Of several with the same id, the first is taken.
        if (!wanted.isEmpty() && files.Items(i).ContentId() == wanted)
            return files.Items(i).Data();
    }
    return {};
}

QString MessageContent::ProposedFileName(int index) const
{
    QString name;
    // value() gives an empty row for an index out of range, so such an index ends up as
    // "attachment".
    const QString own = AttachmentRows().value(index).name;
    for (const QChar c : own) {
        if (c.category() != QChar::Other_Control && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            name += c;
    }
    // The separators are gone by now: "../../a.txt" has become "....a.txt" and ends as "a.txt".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = cutKeepingExtension(name.trimmed(), MaxProposedNameBytes);
    return name.isEmpty() ? NamelessAttachment : name;
}

QString MessageContent::DamageNotice() const
{
    QStringList sentences;
    for (const AttachmentRow &row : AttachmentRows()) {
        // One arg call fills in both name and size: with two calls, a "%2" inside the attachment's
        // name would be taken for the place of the size.
        if (row.damaged)
            sentences.append(QStringLiteral("The attachment \"%1\" is damaged: its encoded text is broken, and saving "
                                            "it keeps only the %2 bytes that could be decoded.")
                                 .arg(row.name, ViewerFormats::SizeText(row.size)));
    }
    return sentences.join(QLatin1Char('\n'));
}

QString MessageContent::HeaderNotice() const
{
    return OverlongFieldsNotice(OverlongHeaderFields(m_message.Headers()));
}

QString MessageContent::OverlongFieldsNotice(const QList<OverlongField> &fields)
{
    QStringList sentences;
    for (const OverlongField &field : fields) {
        QString name = QString::fromLatin1(field.name.left(MaxShownFieldNameBytes));
        // A name of 41 bytes shows its first 40 and "..."; one of 40 shows whole.
        if (field.name.size() > MaxShownFieldNameBytes)
            name += QStringLiteral("...");
        sentences.append(QStringLiteral("The %1 field is %2 bytes long, longer than any real header field: only its "
                                        "first %3 bytes are read.")
                             .arg(name, ViewerFormats::SizeText(quint64(field.length)),
                                  ViewerFormats::SizeText(quint64(MaxHeaderFieldLength))));
    }
    return sentences.join(QLatin1Char('\n'));
}

void MessageContent::SaveAttachment(int index, const QString &path) const
{
    const Attachments &files = m_message.AttachedFiles();
    if (index < 0 || index >= files.Count())
        throw AppError(AppError::InvalidCall, QStringLiteral("Invalid op."));
    files.Items(index).SaveToFile(path);
}

MessageContent::LinkAction MessageContent::LinkPolicy(const QString &target)
{
    // The scheme must stand at the very start: "HTTPS:x" opens, while "javascript:mailto:x", a
    // target with a blank before its scheme and an empty target are only shown.
    static const QRegularExpression openable(QStringLiteral("^(https?|mailto):"),
                                             QRegularExpression::CaseInsensitiveOption);
    return openable.match(target).hasMatch() ? LinkAction::Open : LinkAction::ShowOnly;
}

QString MessageContent::LinkStatusText(const QString &target, const QString &title)
{
    QString status;
    if (!target.isEmpty())
        status += QStringLiteral("URL: ") + target;
    if (!title.isEmpty())
        status += QStringLiteral("Title: ") + title;
    return status;
}
