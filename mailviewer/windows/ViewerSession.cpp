#include "ViewerSession.h"

#include "DbxReader.h"
#include "DbxReaderError.h"
#include "MailDatabaseError.h"
#include "MbxReader.h"
#include "MessageContent.h"
#include "MessageTextLimit.h"
#include "ReadOnlyFile.h"
#include "MessageListModel.h"
#include "MimeHeader.h"
#include "MimeLines.h"
#include "SystemRoutines.h"
#include "MailCharset.h"
#include "ViewerFileRoutines.h"
#include "ViewerFormats.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

const QString MessageFileExtension = QStringLiteral("eml");
// The status bar while a message is read, and once reading or saving
// messages failed: the error box says why, and the status bar no longer tells
// of work going on, as "Load failed" follows a database that did not open.
const QString Reading = QStringLiteral("Reading...");
const QString ReadFailed = QStringLiteral("Read failed");
const QString LoadFailed = QStringLiteral("Load failed");
const QString SaveFailed = QStringLiteral("Save failed");

// True when every CR is followed by an LF and every LF follows a CR.
bool breaksLinesOnlyWithCrLf(QByteArrayView text)
{
    for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r')
            return false;
    }
    for (qsizetype at = text.indexOf('\r'); at >= 0; at = text.indexOf('\r', at + 1)) {
        if (at + 1 == text.size() || text[at + 1] != '\n')
            return false;
    }
    return true;
}

// A file's text as lines, each ended by CR LF.  Mail is mostly written so
// already, and a message of megabytes is then not copied.
QByteArray withCrLfLines(const QByteArray &text)
{
    if (text.isEmpty() || (text.endsWith("\r\n") && breaksLinesOnlyWithCrLf(text)))
        return text;
    const MimeLines lines = SplitLines(text);
    QByteArray result;
    result.reserve(text.size() + lines.size());
    for (QByteArrayView line : lines) {
        result.append(line);
        result.append("\r\n");
    }
    return result;
}

// A regular file only: a pipe named like a message must not block the viewer.
// A file larger than any message is refused before it is read; one of no
// bytes holds no message and is said to be empty, as an empty database is.
QByteArray readMessageFile(const QString &fileName)
{
    ReadOnlyFile file;
    file.Open(fileName);
    if (file.Size() == 0)
        throw AppError(AppError::InputPastEnd);
    MessageTextLimit::Check(file.Size());
    return file.Read(0, file.Size());
}

const QString FileDoesNotExist = QStringLiteral("The file does not exist.");
const QString FileIsAFolder = QStringLiteral("This is a folder, not a file.");
const QString FileIsNotRegular =
    QStringLiteral("The file cannot be opened: it is not a regular file (it may be a pipe or a device).");
const QString LinkLoops =
    QStringLiteral("The file cannot be opened: it is a link that cannot be followed (it leads back to itself).");

// A link that leads to itself, straight or through other links, names
// nothing: the system gives up following it.
bool linkLoops(const QString &fileName)
{
    struct stat status {};
    return ::stat(QFile::encodeName(fileName).constData(), &status) != 0 && errno == ELOOP;
}

// A text about a file: its name, a blank line, then what.
QString aboutFile(const QString &fileName, const QString &what)
{
    return QDir::toNativeSeparators(fileName) + QStringLiteral("\n\n") + what;
}

QString messagesText(qint64 count)
{
    return ViewerFormats::NumberText(count) + (count == 1 ? QStringLiteral(" message") : QStringLiteral(" messages"));
}

// What is said of a database that declares more messages than could be read.
QString unreadMessagesText(qint64 declared, qint64 listed)
{
    return QStringLiteral("The file declares %1, of which %2 could not be read: the file is damaged or truncated. "
                          "%3 listed.")
        .arg(messagesText(declared), ViewerFormats::NumberText(declared - listed),
             messagesText(listed) + (listed == 1 ? QStringLiteral(" is") : QStringLiteral(" are")));
}

// What is said of an index that gives no summary for some of the messages,
// or one that does not match the message.
QString unindexedMessagesText(qint64 unindexed, qint64 mismatched, qint64 listed)
{
    const QString listedText = ViewerFormats::NumberText(listed);
    QString what;
    if (mismatched == 0) {
        what = QStringLiteral("The index holds no summary for %1 of the %2 listed: the index is damaged or truncated.")
                   .arg(messagesText(unindexed), listedText);
    } else if (unindexed == 0) {
        what = QStringLiteral("The index holds, for %1 of the %2 listed, a summary that does not match the message: "
                              "the index is damaged or belongs to another database.")
                   .arg(messagesText(mismatched), listedText);
    } else {
        what = QStringLiteral("The index holds no summary for %1 of the %2 listed, and for %3 a summary that does "
                              "not match the message: the index is damaged or truncated, or belongs to another "
                              "database.")
                   .arg(messagesText(unindexed), listedText, ViewerFormats::NumberText(mismatched));
    }
    return what + QLatin1Char(' ')
           + (unindexed + mismatched == 1 ? QStringLiteral("Its summary is taken from its own header lines.")
                                          : QStringLiteral("Their summaries are taken from their own header lines."));
}

// A fault the reader only names ("Wrong parent."), said to be damage as the
// viewer's other texts about damaged files say it.
bool isNamedDamage(const AppError &error)
{
    const auto *dbx = dynamic_cast<const DbxReaderError *>(&error);
    return dbx && dbx->cause() == DbxReaderError::Cause::Damage;
}

// A message's header lines as the header pane shows them.  A field of
// megabytes would take the pane a minute to lay out: it is cut as the
// message window cuts it, and said so above the lines, where it is seen.
QString headerPaneText(const QByteArray &header)
{
    // No field of a shorter header can be too long.
    if (header.size() <= MaxHeaderFieldLength)
        return MailCharset::decodeUndeclared(header);
    const MimeLines lines = SplitLines(header);
    const QString cut = MailCharset::decodeUndeclaredPart(JoinLines(CutOverlongHeaderFields(lines)),
                                                          MailCharset::readsAsUtf8(header));
    const QString notice = MessageContent::OverlongFieldsNotice(OverlongHeaderFields(lines));
    return notice.isEmpty() ? cut : notice + QStringLiteral("\n\n") + cut;
}

QString formatLine(MailDatabaseFormat format)
{
    switch (format) {
    case MailDatabaseFormat::OutlookExpress4:
        return QStringLiteral("Format: Outlook Express 4");
    case MailDatabaseFormat::OutlookExpress5:
        return QStringLiteral("Format: Outlook Express 5");
    case MailDatabaseFormat::Unknown:
        break;
    }
    return {};
}

} // namespace

ViewerSession::ViewerSession(MessageListModel &list)
    : m_list(list)
{
}

ViewerSession::~ViewerSession()
{
    m_list.Clear();
}

void ViewerSession::repaint()
{
    if (m_repaint)
        m_repaint();
}

QString ViewerSession::ElapsedTimeText()
{
    return QString::asprintf("Elapsed time: %1.2f s", ElapsedTime() / 1000);
}

QString ViewerSession::FileErrorText(const QString &fileName, const AppError &error)
{
    const QFileInfo file(fileName);
    QString what;
    switch (error.number()) {
    case AppError::FileNotFound:
    case AppError::PathNotFound:
        what = FileDoesNotExist;
        break;
    case AppError::PermissionDenied:
        what = QStringLiteral("The file cannot be opened: you are not allowed to read it.");
        break;
    case AppError::PathFileAccessError:
        what = linkLoops(fileName)               ? LinkLoops
               : file.isDir()                    ? FileIsAFolder
               : file.exists() && !file.isFile() ? FileIsNotRegular
                                                 : QStringLiteral("The file cannot be opened.");
        break;
    case AppError::InputPastEnd:
        what = file.size() == 0 ? QStringLiteral("The file is empty: it holds no messages.")
                                : QStringLiteral("The file is truncated: it ends before the data it announces.");
        break;
    case AppError::DeviceIoError:
        what = QStringLiteral("The file cannot be read: the disk reported an error.");
        break;
    default:
        // The readers' own words.
        what = isNamedDamage(error) ? QStringLiteral("The file is damaged: ") + error.description()
                                    : error.description();
        break;
    }
    return aboutFile(fileName, what);
}

QString ViewerSession::StartFileProblem(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (file.isFile())
        return {};
    return aboutFile(fileName, file.isDir()         ? FileIsAFolder
                               : linkLoops(fileName) ? LinkLoops
                               : file.exists()       ? FileIsNotRegular
                                                     : FileDoesNotExist);
}

template <typename Step> auto ViewerSession::readingFile(const QString &fileName, Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const AppError &error) {
        throw AppError(error.number(), FileErrorText(fileName, error));
    }
}

template <typename Step>
auto ViewerSession::timedStep(const QString &underWay, const QString &failed, Step step) -> decltype(step())
{
    m_texts.progress = underWay;
    repaint();
    StartTimer();
    try {
        auto result = step();
        m_texts.progress = ElapsedTimeText();
        return result;
    } catch (...) {
        m_texts.progress = failed;
        throw;
    }
}

std::optional<QByteArray> ViewerSession::OpenFile(const QString &name)
{
    // Named by its whole path from here on, so that the recent files and
    // every message about it still find it from another folder.
    const QString fileName = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    if (QFileInfo(fileName).suffix().compare(MessageFileExtension, Qt::CaseInsensitive) == 0) {
        return timedStep(Reading, ReadFailed, [&] {
            return withCrLfLines(readingFile(fileName, [&] { return readMessageFile(fileName); }));
        });
    }
    OpenDatabase(fileName);
    return std::nullopt;
}

void ViewerSession::OpenDatabase(const QString &fileName)
{
    m_texts.progress = QStringLiteral("Loading...");
    m_texts.detailCaption.clear();
    m_texts.memo.clear();
    m_texts.notice.clear();
    m_list.Clear();
    repaint();
    m_reader.reset();
    StartTimer();
    readingFile(fileName, [&] { loadDatabase(fileName); });
}

void ViewerSession::loadDatabase(const QString &fileName)
{
    try {
        switch (MailDatabaseReader::SniffFormat(fileName)) {
        case MailDatabaseFormat::OutlookExpress4:
            m_reader = std::make_unique<MbxReader>();
            break;
        case MailDatabaseFormat::OutlookExpress5:
            m_reader = std::make_unique<DbxReader>();
            break;
        case MailDatabaseFormat::Unknown:
            break;
        }
        if (!m_reader)
            throw MailDatabaseError(QStringLiteral("File is not in supported format."));
        m_reader->Load(fileName);
        m_texts.progress = ElapsedTimeText();
        repaint();
        StartTimer();
        m_reader->ReadInfos();
        m_texts.progress = ElapsedTimeText();
        repaint();
        if (m_reader->Active()) {
            m_texts.memo.clear();
            m_list.Fill(m_reader.get());
        }
        if (m_fileOpened)
            m_fileOpened(fileName);
    } catch (...) {
        // Whichever step failed, the database did not open: the time an
        // earlier step took is no news of success.
        m_texts.progress = LoadFailed;
        ShowOpenedDatabase();
        throw;
    }
    ShowOpenedDatabase();
    tellUnreadMessages();
}

void ViewerSession::ShowOpenedDatabase()
{
    if (!m_reader)
        return;
    m_texts.detailCaption = QStringLiteral("  File Properties");
    m_texts.windowCaption = QStringLiteral("Rozozuze - [%1]").arg(m_reader->GetName());
    m_texts.counts = QStringLiteral("Count: %1").arg(m_reader->GetCount());
    const QString line = formatLine(m_reader->Format());
    m_texts.memo = m_texts.memo.isEmpty() ? line : m_texts.memo + QLatin1Char('\n') + line;
}

void ViewerSession::tellUnreadMessages()
{
    QStringList notices;
    const auto tell = [&](const QString &fileName, const QString &what) {
        notices.append(aboutFile(fileName, what));
        m_texts.memo += QLatin1Char('\n') + what;
    };
    if (m_reader->DeclaredCount() > m_reader->GetCount())
        tell(m_reader->FileName(), unreadMessagesText(m_reader->DeclaredCount(), m_reader->GetCount()));
    if (m_reader->UnindexedCount() > 0 || m_reader->MismatchedCount() > 0)
        tell(m_reader->IndexFile(), unindexedMessagesText(m_reader->UnindexedCount(), m_reader->MismatchedCount(),
                                                          m_reader->GetCount()));
    m_texts.notice = notices.join(QStringLiteral("\n\n"));
}

void ViewerSession::FocusMessage(int readerIndex)
{
    if (!m_reader)
        return;
    m_texts.detailCaption = QStringLiteral("  Message Header");
    try {
        m_texts.memo =
            headerPaneText(readingFile(m_reader->FileName(), [&] { return m_reader->GetHeader(readerIndex); }));
    } catch (...) {
        // No other message's header stays beside the focused one.
        m_texts.memo.clear();
        m_texts.progress = ReadFailed;
        throw;
    }
    m_texts.progress = m_reader->FileName();
}

void ViewerSession::SelectionChanged(int selectedCount)
{
    if (m_reader)
        m_texts.counts = QStringLiteral("Total / Selected: %1 / %2").arg(m_reader->GetCount()).arg(selectedCount);
}

QByteArray ViewerSession::MessageView(int readerIndex)
{
    if (!m_reader)
        return {};
    return timedStep(Reading, ReadFailed, [&] {
        return readingFile(m_reader->FileName(), [&] { return m_reader->GetMessage(readerIndex); });
    });
}

QStringList ViewerSession::SaveSelected(const QList<int> &readerIndices, const QString &folder)
{
    if (!m_reader)
        return {};
    const QString saving = QStringLiteral("Saving %1 messages...").arg(readerIndices.size());
    return timedStep(saving, SaveFailed, [&] {
        QStringList saved;
        for (int index : readerIndices) {
            const QByteArray text = readingFile(m_reader->FileName(), [&] { return m_reader->GetMessage(index); });
            // The subject as the list shows it, without blanks at its ends
            // that the file's name would keep.
            const QString subject = MessageListModel::SubjectText(m_reader->GetInfo(index)).trimmed();
            const QString name = QStringLiteral("%1_%2.eml").arg(index).arg(ValidFileName(subject));
            const QString path = UniqueFileName(folder, name);
            WriteWholeFile(path, withCrLfLines(text));
            saved.append(path);
        }
        return saved;
    });
}

void ViewerSession::GatherAddresses()
{
    if (!m_reader)
        return;
    timedStep(QStringLiteral("Gathering addresses..."), QStringLiteral("Gather failed"), [&] {
        gatherAddresses();
        return true;
    });
}

void ViewerSession::gatherAddresses()
{
    QStringList addresses;
    QSet<QString> known;
    const auto gather = [&](const QString &name, const QString &address) {
        const QString entry = QStringLiteral("%1 = %2").arg(name, address).toUpper();
        if (!known.contains(entry)) {
            known.insert(entry);
            addresses.append(entry);
        }
    };
    for (int i = 0; i < m_reader->GetCount(); ++i) {
        const MessageInfo info = m_reader->GetInfo(i);
        gather(MessageListModel::HeaderText(info.SenderName), MessageListModel::HeaderText(info.SenderAddress));
        gather(MessageListModel::HeaderText(info.RecipientName), MessageListModel::HeaderText(info.RecipientAddress));
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(addresses.begin(), addresses.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    m_texts.memo = addresses.join(QLatin1Char('\n'));
    m_texts.detailCaption = QStringLiteral("  E-Mail Addresses (%1)").arg(addresses.size());
}

QString ViewerSession::FileProperties() const
{
    if (!m_reader)
        return {};
    const QFileInfo file(m_reader->FileName());
    const QLocale locale;
    return QStringLiteral("Name: %1\nFolder: %2\nSize: %3 B\nModified: %4\nFormat: %5\nMessages: %6")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()),
             ViewerFormats::SizeText(quint64(qMax<qint64>(0, file.size()))),
             ViewerFormats::DateTimeText(file.lastModified()),
             formatLine(m_reader->Format()).mid(QStringLiteral("Format: ").size()),
             locale.toString(m_reader->GetCount()));
}
