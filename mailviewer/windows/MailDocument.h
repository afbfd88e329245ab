#pragma once

#include <QByteArray>
#include <QList>
#include <QTextDocument>
#include <QUrl>
#include <functional>

// The document of a mail's HTML view and of its print-out.  It loads no
// outside resource: no local file, no network address, no style sheet or
// picture named by the mail.  Pictures come only from the message's own
// parts, by their "cid:" links; every other picture is left out.
class MailDocument : public QTextDocument
{
    Q_OBJECT
public:
    // The bytes of the part a "cid:" link names (without "cid:"); empty
    // when there is none.
    using PartLookup = std::function<QByteArray(const QString &contentId)>;

    explicit MailDocument(PartLookup lookup, QObject *parent = nullptr);

    // A fresh document with the same HTML and parts (for printing, which
    // lays the text out anew).
    [[nodiscard]] std::unique_ptr<MailDocument> copy() const;
    void setMailHtml(const QString &html);
    const QString &mailHtml() const { return m_html; }

    // The resources asked for and refused, in order (for the tests).
    const QList<QUrl> &refused() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    PartLookup m_lookup;
    QString m_html;
    QList<QUrl> m_refused;
};
