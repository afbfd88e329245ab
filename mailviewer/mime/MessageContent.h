#pragma once

#include "MimeHeader.h"
#include "MimeMessage.h"

#include <QList>
#include <QString>
#include <QUrl>

// One message as the message window shows it: its raw text decoded once,
// and every text of the window worked out from it, each part in the
// character set it declares.  Widget-free, so that tests read what the
// window would show.
class MessageContent
{
public:
    struct AttachmentRow
    {
        QString name;
        QString contentType;
        quint64 size = 0;
        bool damaged = false; // its encoded text is broken: only size bytes could be decoded
    };

    explicit MessageContent(const QByteArray &rawText);
    MessageContent(const MessageContent &) = delete;
    MessageContent &operator=(const MessageContent &) = delete;

    const MimeMessage &Message() const { return m_message; }

    QString From() const;
    QString Subject() const;
    // The Date field exactly as the message writes it, zone and all.
    QString Sent() const;
    // Every text line of the message, each part read in its character set,
    // then the text of each plain text file it carries.
    QString Text() const;
    // What the HTML view shows: the message's HTML parts when it has any,
    // else its text as preformatted lines.
    QString Html() const;
    // The raw lines, unchanged but for those longer than MaxShownLineLength
    // bytes: of such a line only its first MaxShownLineLength bytes are
    // shown, as no more of a header field is read, so that laying out the
    // source costs what it shows.
    QString Source() const;
    static constexpr qsizetype MaxShownLineLength = MaxHeaderFieldLength;
    // What is said of the lines Source cuts; empty when it cuts none.
    QString SourceNotice() const;

    QList<AttachmentRow> AttachmentRows() const;
    // The bytes of the attachment a "cid:" link names; empty when no part
    // carries that Content-ID.
    QByteArray ContentIdData(const QString &contentId) const;
    // A name to propose when an attachment is saved: its own name without
    // control characters, path separators and leading dots, at most 200
    // bytes; "attachment" when that leaves nothing.
    QString ProposedFileName(int index) const;
    // What is said of the attachments that are damaged: a sentence for each,
    // with the bytes that could be decoded; empty when none is.
    QString DamageNotice() const;
    // What is said of the message's header fields too long to be real, which
    // are read only in part: a sentence for each; empty when none is.
    QString HeaderNotice() const;
    // The same sentences for the fields of any header.
    static QString OverlongFieldsNotice(const QList<OverlongField> &fields);
    // Writes an attachment's bytes to path.
    void SaveAttachment(int index, const QString &path) const;

    // The texts printed at the top and the bottom of every page.
    QString PrintSenderText() const { return QStringLiteral("Sender: ") + From(); }
    QString PrintSubjectText() const { return QStringLiteral("Subject: ") + Subject(); }
    QString PrintDateText() const { return QStringLiteral("Date: ") + Sent(); }
    static QString PrintPageText(int page) { return QStringLiteral("Page: %1").arg(page); }

    // What a click on a link of a mail does: only web and mail addresses are
    // handed to the opener; any other link (javascript:, file:, a mailto:
    // inside another scheme ...) is shown, never opened.
    enum class LinkAction { Open, ShowOnly };
    static LinkAction LinkPolicy(const QString &target);
    // The link status line: "URL: " and the target, then "Title: " and the
    // title, each when not empty.
    static QString LinkStatusText(const QString &target, const QString &title);

private:
    QString partText(const MimeMessage::TextPart &part) const;

    MimeMessage m_message;
};
