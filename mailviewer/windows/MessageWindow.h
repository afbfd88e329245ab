#pragma once

#include "MessageContent.h"

#include <QDialog>
#include <memory>

class MailDocument;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class SourceView;

// The message window: one mail given as its raw text, with its sender,
// subject, date, text and attachments on the first tab, its HTML view with
// printing on the second and its raw source, with line numbers, on the third.
class MessageWindow : public QDialog
{
    Q_OBJECT
public:
    MessageWindow(const QByteArray &rawText, QWidget *parent = nullptr);
    ~MessageWindow() override;

    // Shows a raw message modally (through the prompter) and frees the window
    // when it closes.
    static void ShowMessageWindow(const QByteArray &rawText, QWidget *parent = nullptr);

    const MessageContent &content() const { return m_content; }
    MailDocument &htmlDocument() const { return *m_document; }
    QTabWidget *tabs() const { return m_tabs; }
    QListWidget *attachmentList() const { return m_list; }
    QPushButton *saveButton() const { return m_save; }
    QLineEdit *linkStatus() const { return m_linkStatus; }
    QTextBrowser *htmlView() const { return m_html; }
    // The raw lines; filled when the Source tab is first shown.
    SourceView *sourceView() const { return m_source; }
    // What is said of damaged attachments, under them; nullptr when there is none.
    QLabel *damageNoticeLabel() const { return m_damageNotice; }
    // What is said of header fields read only in part, under the fields;
    // nullptr when there is none.
    QLabel *headerNoticeLabel() const { return m_headerNotice; }
    // What is said of the lines the Source tab shows only in part, under
    // them; nullptr when there is none.
    QLabel *sourceNoticeLabel() const { return m_sourceNotice; }

    // What "Save attachment..." does for the selected attachment.  A file
    // that cannot be written is said in the error box.
    void SaveAttachment();
    // What a click on a link does.
    void LinkClicked(const QUrl &url);
    // What "Print..." does.  A printer or output file that cannot be opened
    // is said in the error box.
    void PrintMessage();

private:
    QWidget *generalTab();
    QWidget *noticeLine(const QString &notice, QLabel *&label);
    QWidget *htmlTab();
    QWidget *sourceTab();
    void fillSourceWhenShown(int tabIndex);
    void attachmentSelectionChanged();
    void linkHovered(const QUrl &url);

    MessageContent m_content;
    std::unique_ptr<MailDocument> m_document;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_save = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_size = nullptr;
    QTextBrowser *m_html = nullptr;
    QLineEdit *m_linkStatus = nullptr;
    SourceView *m_source = nullptr;
    bool m_sourceFilled = false;
    QLabel *m_damageNotice = nullptr;
    QLabel *m_headerNotice = nullptr;
    QLabel *m_sourceNotice = nullptr;
};
