#pragma once

#include "AppError.h"
#include "MailDatabaseReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class MessageListModel;

// The rules of the viewer's main window, without the window: the one open
// database, the texts of the status bar, of the detail panel's caption and
// memo and of the window's caption, and the commands that change them.
// Commands throw AppError (the readers' own errors among them); the window
// shows them in its error box.  An error of reading a file names the file
// and says what went wrong with it in words its reader can act on.
class ViewerSession
{
public:
    // What the window shows besides the list.
    struct Texts
    {
        QString counts;   // status panel 0
        QString progress; // status panel 1
        QString detailCaption = QStringLiteral("  Message Header");
        QString memo;
        QString windowCaption = QStringLiteral("Rozozuze");
        // Said once after a database opened when not all the messages it
        // declares could be read: the file's name and how many could not;
        // when its index gave no summary for some messages, or one that does
        // not match the message: the index's name and how many; empty
        // otherwise.
        QString notice;
    };

    explicit ViewerSession(MessageListModel &list);
    ~ViewerSession();
    ViewerSession(const ViewerSession &) = delete;
    ViewerSession &operator=(const ViewerSession &) = delete;

    // Called when the texts changed in the middle of a long command, so that
    // the window can show them before the command goes on.
    void setRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }
    // Called with each database that was opened, for the recent files.
    void setFileOpened(std::function<void(const QString &)> opened) { m_fileOpened = std::move(opened); }

    const Texts &texts() const { return m_texts; }
    const MailDatabaseReader *reader() const { return m_reader.get(); }

    // Every way of opening a file ends here.  A file whose extension is
    // ".eml" (in any letter case) is a single message: its text comes back,
    // for the message window, and the open database stays.  Any other file
    // is opened as a database of the kind its first four bytes tell,
    // whatever its extension; "File is not in supported format." when they
    // tell none.  A relative name is taken from the folder the program
    // runs in and kept whole.
    [[nodiscard]] std::optional<QByteArray> OpenFile(const QString &name);

    // The focus moved to a message: its header goes into the memo, a field
    // too long to be real cut after its first MaxHeaderFieldLength bytes, as
    // the message window reads it, and the notice the window gives about it
    // above.  When it cannot be read, the memo is emptied and the status
    // says that reading failed.
    void FocusMessage(int readerIndex);
    // The list's selection changed.
    void SelectionChanged(int selectedCount);
    // The raw text of a message, for the message window.
    [[nodiscard]] QByteArray MessageView(int readerIndex);
    // Saves messages, in the order given, into folder as
    // "<index>_<subject>.eml", their lines ended by CR LF; a name that exists
    // gets a number.  Stops at the first message that cannot be read or
    // written; those saved before it stay.  The paths written.
    QStringList SaveSelected(const QList<int> &readerIndices, const QString &folder);
    // The senders and recipients of all messages, "NAME = ADDRESS" in capitals,
    // each once, sorted, into the memo; the status tells how long it took.
    void GatherAddresses();
    // What the properties box tells of the open database; "" without one.
    [[nodiscard]] QString FileProperties() const;

    static QString ElapsedTimeText();

    // Why a file named on the command line is not opened: it does not
    // exist, is a folder, or is no regular file (a pipe, a device); empty
    // when it is a file.  The text names the file.
    static QString StartFileProblem(const QString &fileName);
    // The text of an error met while reading fileName: the file's name, a
    // blank line, and what went wrong.
    static QString FileErrorText(const QString &fileName, const AppError &error);

private:
    void OpenDatabase(const QString &fileName);
    void loadDatabase(const QString &fileName);
    // Runs a step that reads fileName; an error it throws is thrown again
    // naming the file.
    template <typename Step> auto readingFile(const QString &fileName, Step step) -> decltype(step());
    // Runs a long step: the status bar says underWay while it runs, then how
    // long it took, or failed when it throws.
    template <typename Step>
    auto timedStep(const QString &underWay, const QString &failed, Step step) -> decltype(step());
    void gatherAddresses();
    void ShowOpenedDatabase();
    // Once a database has opened: the notice when not all the messages it
    // declares could be read, or its index not all their summaries.
    void tellUnreadMessages();
    void repaint();

    MessageListModel &m_list;
    std::unique_ptr<MailDatabaseReader> m_reader;
    Texts m_texts;
    std::function<void()> m_repaint;
    std::function<void(const QString &)> m_fileOpened;
};
