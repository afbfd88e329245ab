/*
 * Drives the mail viewer's main window, and in one test the built program, and checks what a user
 * sees: rows, panels, header memo and boxes. Input files are built in memory by writers and
 * fixtures, some with single fields overwritten, and saved in a test folder before they are
 * opened. A ScriptedPrompter installed through PrompterScope answers and records boxes, choosers
 * and dialogs, so its answers have to be scripted before the call that asks. The application font
 * is shared by the whole process, so tests that switch to the program look save it first and put
 * it back at the end.
 */
#include "ChooserAnswer.h"
#include "CurrentFolder.h"
#include "DbxFileWriter.h"
#include "IdxFileWriter.h"
#include "MbxFileWriter.h"
#include "MessageBoxPrompter.h"
#include "MessageListModel.h"
#include "MessageWindow.h"
#include "MimeHeader.h"
#include "ProcessorTime.h"
#include "ProcessRunner.h"
#include "QtUserSettings.h"
#include "ReaderFixtures.h"
#include "RecentFilesList.h"
#include "RegistryStore.h"
#include "ScriptedPrompter.h"
#include "SourceView.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerMainWindow.h"
#include "ViewerFormats.h"
#include "ViewerScreenshots.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtEndian>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

TEST(ViewerMainWindow, OpensADatabaseAndShowsTheFocusedHeader)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    // UseProgramLook works on the whole application, not on one window. The font is kept here and
    // set again at the end, so that tests run later in the same process measure text as before.
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    ViewerMainWindow window;
    window.show();
    const QString path = ViewerFixtures::writeInboxDbx(folder.path());
    window.OpenFile(path);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(window.windowTitle(), "Rozozuze - [Inbox]");
    EXPECT_EQ(window.list()->model()->rowCount(), 8);
    EXPECT_EQ(window.countPanel()->text(), "Count: 8");
    EXPECT_EQ(window.memo()->toPlainText(), "Format: Outlook Express 5");
    EXPECT_EQ(window.recentFiles().Files(), QStringList{path});

    window.list()->setCurrentIndex(window.list()->model()->index(1, MessageListModel::SubjectColumn));
    EXPECT_EQ(window.detailCaption()->text(), "  Message Header");
    // The encoded word in the sender shows that the pane gives the header as it is written in the
    // file, undecoded.
    EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: =?utf-8?B?"));
    // Focusing a row also selects it, so the panel changes from "Count: 8" to the form with both
    // numbers.
    EXPECT_EQ(window.countPanel()->text(), "Total / Selected: 8 / 1");
    EXPECT_EQ(window.progressPanel()->text(), path);
    QApplication::processEvents();
    EXPECT_TRUE(SaveViewerScreenshot(window, "main-window.png"));

    // A double click opens the focused message in the message window.
    const QModelIndex third = window.list()->model()->index(2, MessageListModel::SubjectColumn);
    // The item view acts on a double click only when the row was pressed before, so a press at the
    // same point comes first. Both points are in viewport coordinates, as visualRect gives them.
    QTest::mousePress(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(third).center());
    QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(third).center());
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
    QApplication::setFont(savedFont);
}

TEST(ViewerMainWindow, ShowsFailuresInTheErrorBox)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    const QString notes = folder.write("notes.dbx", "no database at all");
    window.OpenFile(notes);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, notes + "\n\nFile is not in supported format.");
    // The icon tells a failed open from a file that opens with something to report, which gets the
    // Information icon in the tests of damaged counts and indexes.
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(prompter.shown()[0].title, "Rozozuze");
    EXPECT_EQ(window.progressPanel()->text(), "Load failed");
    EXPECT_EQ(window.list()->model()->rowCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored before the box";

    // A message without its full stop gets one.
    QByteArray wrongCount;
    // The fixture is looked up by its message, one that has no full stop. If none matched,
    // wrongCount would stay empty and the box would speak of an empty file, so the last check
    // would fail instead of passing unnoticed.
    for (const ReaderFixtures::DamagedFile &damage : ReaderFixtures::damagedDbxFiles()) {
        if (damage.message == "Wrong number of values found")
            wrongCount = damage.file;
    }
    const QString damaged = folder.write("damaged.dbx", wrongCount);
    window.OpenFile(damaged);
    // The prompter keeps the earlier box, so the second failure is entry 1, not entry 0.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[1].text, damaged + "\n\nThe file is damaged: Wrong number of values found.");
}

TEST(ViewerMainWindow, OpensAMessageFileInTheMessageWindow)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    // The suffix is in capitals on purpose: a message file is told from a database whatever the
    // case of its suffix. It goes to a window of its own, so the list stays empty and the recent
    // files don't take it up.
    window.OpenFile(folder.write("Letter.EML", ViewerFixtures::htmlMailWithPicture()));
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
    EXPECT_EQ(window.list()->model()->rowCount(), 0);
    EXPECT_FALSE(window.recentFiles().Files().contains(folder.file("Letter.EML")));
}

// A header field of megabytes, on one line or folded onto many, is read no
// further than a real field could go: the message window opens as soon as
// for any mail, shows the field's beginning and says that the rest was left.
TEST(ViewerMainWindow, AHeaderFieldOfMegabytesIsCutWithANotice)
{
    constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;
    // "word " has 5 bytes, so 2,097,152 repeats make exactly 10,485,760 bytes.
    const QByteArray words = QByteArray("word ").repeated(TenMegabytes / 5);
    QByteArray folded;
    // Pieces of 70 bytes hold 14 whole words. Each gets a line break and one blank in front, the
    // blank being what makes it a continuation of the field. The last piece has only 40 bytes,
    // which gives 149,797 lines in all.
    for (qsizetype at = 0; at < words.size(); at += 70)
        folded += "\r\n " + words.mid(at, 70);
    // The field is the raw header text that goes into the mail; fieldName is the name that the
    // notice has to give. The third case has many parameters instead of one long value: 582,542 of
    // 18 bytes each, so it strains the parsing of parameters rather than the length of a text.
    const struct
    {
        const char *name;
        QByteArray field;
        const char *fieldName;
    } cases[] = {
        {"a subject of one line", "Subject: " + words, "Subject"},
        {"a subject folded onto many lines", "Subject:" + folded, "Subject"},
        {"a content type of many parameters",
         "Content-Type: text/plain; " + QByteArray("charset=us-ascii; ").repeated(TenMegabytes / 18), "Content-Type"},
    };
    // Processor seconds: such a mail took 15 and more; it now takes a fifth
    // of one at the most.
    constexpr double Guard = 5;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Folder, prompter and window are made anew for each case, so the counts of boxes and
        // dialogs start from nothing.
        TestFolder folder;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        QStringList fields;
        QString notice;
        QString text;
        // The handler runs while the message window is open, inside OpenFile. It copies the texts
        // into locals, because the checks come after OpenFile has returned, when the dialog can no
        // longer be asked.
        prompter.scriptDialog([&](QDialog &dialog) {
            const auto &message = dynamic_cast<MessageWindow &>(dialog);
            for (const QLineEdit *line : message.findChildren<QLineEdit *>())
                fields.append(line->text());
            // The label may be a null pointer when there is nothing to say, so it is tested before
            // its text is read. An absent notice then shows up below as an empty string that
            // doesn't match.
            notice = message.headerNoticeLabel() ? message.headerNoticeLabel()->text() : QString();
            text = message.findChild<QPlainTextEdit *>("memo")->toPlainText();
        });
        // The long field stands between a sender and a date, and a body follows. Finding the
        // sender and the body intact shows that cutting the field doesn't lose what surrounds it.
        const QString path = folder.write("long.eml", "From: Anna <anna@example.org>\r\n" + c.field
                                                          + "\r\nDate: Mon, 1 Mar 2004 10:15:00 +0100\r\n\r\nThe body.\r\n");
        ViewerMainWindow window;
        // Processor time of this thread is measured, not time on the clock, so a busy machine
        // doesn't fail the test. The window is built before the start, which leaves only the
        // opening in the figure.
        const double start = threadProcessorSeconds();
        window.OpenFile(path);
        EXPECT_LT(threadProcessorSeconds() - start, Guard);

        ASSERT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
        EXPECT_TRUE(prompter.shown().isEmpty());
        EXPECT_EQ(text, "The body.");
        EXPECT_TRUE(fields.contains("Anna <anna@example.org>"));
        // The limit is checked on the text of every line edit found in the window, since a long
        // value could turn up in more than one of them.
        for (const QString &field : fields)
            EXPECT_LE(field.size(), MaxHeaderFieldLength);
        // The view makes this a comparison of characters; two plain char pointers would be
        // compared by address. The content type is left out because its value isn't made of these
        // words.
        if (c.fieldName == QByteArrayView("Subject")) {
            EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                                    [](const QString &field) { return field.startsWith("word word word"); }));
        }
        // The length in the notice counts the field without its line breaks but with the blanks
        // after them. On one line the subject has 9 + 10,485,760 = 10,485,769 bytes; folded it has
        // 8 + 10,485,760 + 149,797 = 10,635,565. The copy is needed because replace changes the
        // array it is called on.
        const qsizetype unfolded = QByteArray(c.field).replace("\r\n", "").size();
        EXPECT_EQ(notice.toStdString(), QStringLiteral("The %1 field is %2 bytes long, longer than any real header "
                                                       "field: only its first 65,536 bytes are read.")
                                            .arg(c.fieldName, ViewerFormats::SizeText(quint64(unfolded)))
                                            .toStdString());
    }
}

namespace {

// The helpers below and the tests after them share this size; the test above has a constant of its
// own with the same value.
constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

// A header whose Subject runs on for ten megabytes, on one line or folded
// onto lines of 70 bytes, between a sender and a date.
QByteArray tenMegabyteSubjectMail(bool folded)
{
    const QByteArray words = QByteArray("word ").repeated(TenMegabytes / 5);
    QByteArray subject = "Subject: " + words;
    if (folded) {
        subject = "Subject:";
        // The name ends at its colon here, and the first words come on the next line, so even the
        // start of the value is reached only by unfolding.
        for (qsizetype at = 0; at < words.size(); at += 70)
            subject += "\r\n " + words.mid(at, 70);
    }
    return "From: Anna <anna@example.org>\r\n" + subject
           + "\r\nDate: Mon, 1 Mar 2004 10:15:00 +0100\r\n\r\nThe body.\r\n";
}

// A second, ordinary message for the same database. It shows that a notice about the long message
// goes away when another row is focused.
const QByteArray ShortMail = "From: Petr <petr@example.org>\r\nSubject: Short\r\n\r\nHello.\r\n";

// Works out the expected notice from the mail itself, so the same helper serves the folded and the
// unfolded subject.
QString overlongSubjectNotice(const QByteArray &mail)
{
    // The cut before "Date:" leaves the subject as the last field, and everything from its name
    // onwards is then counted. The mail must therefore have its date directly after the subject,
    // as tenMegabyteSubjectMail writes it.
    const QByteArray header = mail.left(mail.indexOf("\r\nDate:"));
    const qsizetype unfolded = header.mid(header.indexOf("Subject:")).replace("\r\n", "").size();
    return QStringLiteral("The Subject field is %1 bytes long, longer than any real header field: only its first "
                          "65,536 bytes are read.")
        .arg(ViewerFormats::SizeText(quint64(unfolded)));
}

// A short message, then the long one: ".dbx" in blocks of 512 bytes, as a
// mail program writes them.
QByteArray dbxOf(const QList<QByteArray> &mails)
{
    DbxFileWriter writer;
    for (const QByteArray &mail : mails) {
        // The summary entry holds at most 40 bytes of the subject, so the megabytes are only in
        // the text blocks and not in the list. For the short mail the 9 skips "Subject: " and the
        // entry becomes "Short".
        const qsizetype subject = mail.indexOf("Subject:") + 9;
        DbxMessage message;
        message.entries = {DbxInfoEntry::text(0x08, mail.mid(subject, qMin(mail.indexOf('\r', subject) - subject, 40))),
                           DbxInfoEntry::text(0x0D, "Sender")};
        // The last block takes what is left, since mid stops at the end of the array. The long
        // mail comes to more than 20,000 blocks, which have to be followed to read its header.
        for (qsizetype at = 0; at < mail.size(); at += 512)
            message.blocks.append(mail.mid(at, 512));
        writer.add(message);
    }
    return writer.build();
}

QByteArray mbxOf(const QList<QByteArray> &mails)
{
    MbxFileWriter writer;
    quint32 number = 0;
    // The number is raised before it is used, so the messages are numbered from 1.
    for (const QByteArray &mail : mails)
        writer.add(mail, ++number);
    return writer.build();
}

} // namespace

// The header pane lays out no more of a header field than the message
// window's General tab reads of it: a field of megabytes shows its first
// 65,536 bytes, and the pane says so above the header, whose other fields
// follow as ever.
TEST(ViewerMainWindow, TheHeaderPaneCutsAFieldOfMegabytesWithANotice)
{
    // The suffix of the file decides which writer builds it, and the viewer has to read the same
    // two mails from either kind of database.
    const struct
    {
        const char *name;
        const char *file;
        bool folded;
    } cases[] = {
        {"an .mbx with the subject on one line", "Old.mbx", false},
        {"a .dbx with the subject on one line", "Inbox.dbx", false},
        {"a .dbx with the subject folded onto many lines", "Inbox.dbx", true},
    };
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        const QByteArray longMail = tenMegabyteSubjectMail(c.folded);
        const QList<QByteArray> mails = {ShortMail, longMail};
        // Row 0 is the short mail and row 1 the long one. No sorting is applied, so the rows keep
        // the order of this list.
        const QString path = folder.write(c.file, QByteArrayView(c.file).endsWith(".mbx") ? mbxOf(mails) : dbxOf(mails));
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);
        ASSERT_TRUE(prompter.shown().isEmpty());
        ASSERT_EQ(window.list()->model()->rowCount(), 2);
        // A real click in the middle of the subject cell goes the way a user's click goes: it
        // moves the focus, which fills the memo. The events are processed so that layout work
        // still waiting is done before anything is read or drawn.
        const auto clickRow = [&](int row) {
            const QModelIndex index = window.list()->model()->index(row, MessageListModel::SubjectColumn);
            QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(index).center());
            QApplication::processEvents();
        };

        clickRow(1);
        const QString shown = window.memo()->toPlainText();
        // The field's first 65,536 bytes, with the breaks of its lines when
        // folded, the other fields and the notice.
        EXPECT_LT(shown.size(), MaxHeaderFieldLength + 4096) << "laid out: no more than the cut field";
        // The notice comes first, then an empty line, then the header. "From:" right after it
        // shows that the field before the cut one is kept as well.
        const QString notice = overlongSubjectNotice(longMail);
        EXPECT_TRUE(shown.startsWith(notice + "\n\nFrom: Anna <anna@example.org>\n"))
            << shown.left(300).toStdString();
        EXPECT_TRUE(shown.contains("\nSubject:")) << "the field's beginning";
        EXPECT_TRUE(shown.contains("word word word"));
        EXPECT_TRUE(shown.contains("\nDate: Mon, 1 Mar 2004 10:15:00 +0100")) << "the fields after it";
        EXPECT_TRUE(prompter.shown().isEmpty());
        if (!c.folded) {
            // Blocks are counted from 0: the notice, the empty line, the sender, then the subject
            // as block 3. Its length equals the limit exactly, so the 65,536 include the field's
            // name. A folded subject is spread over many blocks, which is why this is checked only
            // for the unfolded one.
            const QTextBlock subject = window.memo()->document()->findBlockByNumber(3);
            EXPECT_EQ(subject.text().size(), MaxHeaderFieldLength);
            EXPECT_TRUE(SaveViewerScreenshot(
                window, QStringLiteral("main-window-long-field-%1.png").arg(QFileInfo(path).suffix())));
        }

        // Going back to the short mail checks that the memo is filled from the start, without the
        // notice of the row before.
        clickRow(0);
        EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Petr <petr@example.org>\nSubject: Short"))
            << "no notice about another message";
    }
    QApplication::setFont(savedFont);
}

// The Source tab of that message lays out the long line's first 65,536
// bytes only, and says so under the lines; the part it shows is drawn as
// any line is, letter after letter, as a short line of the same words in
// the body shows.
TEST(ViewerMainWindow, TheSourceTabCutsALineOfMegabytesWithANotice)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    // 200 words make a line of 1,009 bytes, far below the limit yet with the same beginning as the
    // long line. It is the pattern that the drawing of the long line is compared with.
    const QByteArray sameWords = "Subject: " + QByteArray("word ").repeated(200);
    QByteArray mail = tenMegabyteSubjectMail(false);
    mail += sameWords + "\r\n";
    const QString path = folder.write("long.eml", mail);
    // Counts from the field's name to the line break, which gives 10,485,769 bytes, the length of
    // the whole line as the notice must state it.
    const qsizetype longLine = mail.indexOf("\r\nDate:") - mail.indexOf("Subject:");
    QString notice;
    bool noticeShown = false;
    QString source;
    int longBlockLength = -1;
    QImage viewport;
    QRect longRow;
    QRect sameRow;
    // Everything that needs the live widgets is taken inside this handler: texts, lengths, row
    // rectangles and a picture of the view. The comparisons follow once OpenFile has returned.
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<MessageWindow &>(dialog);
        QTabBar *tabs = window.tabs()->tabBar();
        // Tabs count from 0, so this clicks the third one. The events after it let the page become
        // visible and lay itself out; before that, the cursor rectangles and the picture would not
        // show the final state.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QApplication::processEvents();
        SourceView *view = window.sourceView();
        source = view->toPlainText();
        // A block's length includes its closing separator, so one is taken off to get the number
        // of characters.
        longBlockLength = view->document()->findBlockByNumber(1).length() - 1;
        if (QLabel *label = window.sourceNoticeLabel()) {
            notice = label->text();
            noticeShown = label->isVisible();
        }
        // The picture is of the viewport, and cursorRect gives viewport coordinates too, so the
        // rectangles can be used directly as pixel positions in it.
        viewport = view->viewport()->grab().toImage();
        longRow = view->cursorRect(QTextCursor(view->document()->findBlockByNumber(1)));
        // The source has the sender as block 0, the long subject as 1, the date as 2, the empty
        // line as 3, the body as 4 and the line of the same words as 5.
        sameRow = view->cursorRect(QTextCursor(view->document()->findBlockByNumber(5)));
        EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-source-long-line.png"));
    });
    ViewerMainWindow window;
    window.OpenFile(path);
    ASSERT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The block is cut at the same limit as a header field, and it is exactly full, so nothing of
    // the permitted part is dropped.
    EXPECT_EQ(longBlockLength, MaxHeaderFieldLength);
    EXPECT_LT(source.size(), MaxHeaderFieldLength + 4096) << "laid out: no more than the cut line";
    EXPECT_TRUE(source.startsWith("From: Anna <anna@example.org>\nSubject: word word"));
    // The end of the source is intact, so cutting one line doesn't end the display of the lines
    // after it.
    EXPECT_TRUE(source.endsWith("\n\nThe body.\n" + QString::fromLatin1(sameWords)));
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(notice.toStdString(),
              QStringLiteral("Line 1 is %1 bytes long: only its first 65,536 bytes are shown.")
                  .arg(ViewerFormats::SizeText(quint64(longLine)))
                  .toStdString());

    // Which pixel columns of each row hold ink: letters drawn over each
    // other fill the gaps between the words.
    ASSERT_FALSE(viewport.isNull());
    // Rows of equal height are needed for the comparison by columns, since both must be scanned
    // over the same number of pixel lines.
    ASSERT_EQ(longRow.height(), sameRow.height());
    // The row of the same words lies below the long one. If it is within the picture, the long row
    // above it is too, and the pixels of both can be read.
    ASSERT_TRUE(viewport.rect().contains(sameRow.adjusted(0, 0, 0, -1)));
    // Turns a row into one character per pixel column: "#" where some pixel is darker than
    // mid-grey (below 128 of 255), "." where none is. The scan of a column stops at its first dark
    // pixel.
    const auto inkedColumns = [&](const QRect &row) {
        QString columns;
        for (int x = 0; x < viewport.width(); ++x) {
            bool ink = false;
            for (int y = row.top(); y <= row.bottom() && !ink; ++y)
                ink = qGray(viewport.pixel(x, y)) < 128;
            columns += ink ? QLatin1Char('#') : QLatin1Char('.');
        }
        return columns;
    };
    const QString longInk = inkedColumns(longRow);
    // Both rows start with "Subject: word word", so the same spacing gives the same string.
    // Comparing strings also makes a failure readable, as the two patterns are printed one under
    // the other.
    EXPECT_EQ(longInk.toStdString(), inkedColumns(sameRow).toStdString());
    // Two rows that were both drawn as a solid bar would also be equal, so more than a quarter of
    // the columns must be free of ink.
    EXPECT_GT(longInk.count('.'), longInk.size() / 4) << "gaps between the words";
}

TEST(ViewerMainWindow, SavesSelectedMessagesIntoAChosenFolder)
{
    TestFolder folder;
    TestFolder target;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    window.show();
    window.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    // Sorting makes the row numbers differ from the positions in the file. Without it, a save that
    // took the row for the reader's index could go unnoticed.
    window.list()->sortByColumn(MessageListModel::SubjectColumn, Qt::AscendingOrder);
    QItemSelectionModel *selection = window.list()->selectionModel();
    // Select adds to the selection without clearing it, so row 0 stays chosen when row 2 is added.
    // Row 1 between them is left out, so the selection has a gap.
    for (int row : {0, 2})
        selection->select(window.list()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Saved files begin with the message's index in the reader and an underscore. If row 0 shows
    // message 5, for example, a name starting with "5_" is expected.
    QSet<QString> expected;
    for (int row : {0, 2})
        expected.insert(QString::number(window.listModel().ReaderIndex(row)) + "_");
    // The answer has to be in place before SaveSelected, which asks for the folder and writes the
    // files before it returns.
    prompter.scriptFolder(target.path());
    window.SaveSelected();
    ASSERT_EQ(prompter.folderRequests().size(), 1);
    EXPECT_EQ(prompter.folderRequests()[0].caption, "Select folder");
    const QStringList saved = QDir(target.path()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 2);
    // Sets are compared because the folder listing is ordered by name, not by row. A name without
    // an underscore would give an empty prefix, since -1 + 1 is 0, and that is not among the
    // expected ones.
    QSet<QString> prefixes;
    for (const QString &name : saved)
        prefixes.insert(name.left(name.indexOf('_') + 1));
    EXPECT_EQ(prefixes, expected);
}

TEST(ViewerMainWindow, GathersAddressesIntoTheMemo)
{
    TestFolder folder;
    ViewerMainWindow window;
    window.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    // No row is selected here, so the addresses come from the whole database and not from a
    // selection.
    window.GatherAddresses();
    // The caption carries the number of addresses found, 9 from 8 messages, so it isn't a count of
    // messages.
    EXPECT_EQ(window.detailCaption()->text(), "  E-Mail Addresses (9)");
    EXPECT_TRUE(window.memo()->toPlainText().contains("PETR SVOBODA = PETR@EXAMPLE.ORG"));
}

// The real program on a virtual X screen, opening the fixture database from
// its command line.
TEST(ViewerProgram, StartsOnADatabaseUnderXvfb)
{
    // Missing tools fail the test and don't skip it, so a machine without them can't report
    // success for a program that was not started.
    if (ProcessRunner::tool("xvfb-run").isEmpty() || ProcessRunner::tool("import").isEmpty())
        FAIL() << "xvfb-run (xvfb, xauth) and import (imagemagick) are needed";
    TestFolder folder;
    const QString database = ViewerFixtures::writeInboxDbx(folder.path());
    const QString picture = ViewerScreenshotPath("rozozuze-program.png");
    // The picture of an earlier run is removed first. If the program showed nothing this time, the
    // old file would otherwise be loaded below and pass for the new one.
    QFile::remove(picture);
    // The words after the script become its parameters: "smoke" is $0, the program $1, the
    // database $2 and the picture $3. The program runs in the background while the loop takes up
    // to 60 shots, half a second apart. A shot with more than 20 colours counts as the window; one
    // more is taken a second later, when drawing has settled. Exit code 3 means that the program
    // ended by itself, and 1 that no such shot came.
    const ProcessRunner::Outcome run = ProcessRunner::run(
        QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x900x24"), QStringLiteral("bash"),
         QStringLiteral("-c"),
         // Shots until the window shows (a sanitizer build starts slowly), 30 s at most.
         QStringLiteral("QT_QPA_PLATFORM=xcb \"$1\" \"$2\" & pid=$!; rc=1; "
                        "for i in $(seq 60); do sleep 0.5; kill -0 $pid || exit 3; import -window root \"$3\" || continue; "
                        "[ \"$(convert \"$3\" -format %k info:)\" -gt 20 ] && { sleep 1; import -window root \"$3\"; "
                        "rc=$?; break; }; done; kill $pid; wait $pid; exit $rc"),
         QStringLiteral("smoke"), QStringLiteral(ROZOZUZE_PROGRAM), database, picture},
        {}, 90000);
    ASSERT_TRUE(run.succeeded()) << run.exitCode << " " << run.err.toStdString();
    const QImage screen(picture);
    ASSERT_FALSE(screen.isNull());
    // Every seventh pixel in both directions is enough to count colours: on a screen of 1280 by
    // 900 that is 183 times 129, or 23,607 pixels. The limit of 20 is the one that the script
    // waits for.
    QSet<QRgb> colors;
    for (int y = 0; y < screen.height(); y += 7)
        for (int x = 0; x < screen.width(); x += 7)
            colors.insert(screen.pixel(x, y));
    EXPECT_GT(colors.size(), 20) << "a window with text and pictures, not an empty screen";
}

namespace {

// A database of count short messages, each with its own subject and date.
QByteArray manyMessagesDbx(int count)
{
    DbxFileWriter writer;
    writer.setName("Inbox");
    // The number of messages is announced before the first is added, as this builder is used for
    // 100,000 of them.
    writer.reserve(count);
    // The remainders 3, 7, 97 and 300 mix the messages, so flags, encoded subjects, senders and
    // sizes repeat at different distances. Messages 0, 7 and 14, for example, have an encoded
    // subject, the ones between a plain one.
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        DbxMessage message;
        message.entries = {
            DbxInfoEntry::direct(0x81, i % 3 ? 0x80 : 0x4000),
            DbxInfoEntry::text(0x08, i % 7 ? "Weekly report " + n : "=?UTF-8?Q?Schlu=C3=9Fbericht?= " + n),
            DbxInfoEntry::text(0x0D, "Sender " + QByteArray::number(i % 97)),
            DbxInfoEntry::text(0x0E, "sender" + n + "@example.org"),
            DbxInfoEntry::fileTime(0x12, 127226106455000000ULL + quint64(i) * 6'000'000'000ULL),
        };
        // The body grows from 0 to 299 letters and starts again, so sizes differ from row to row
        // and sorting by size has work to do.
        message.blocks = {"Subject: report " + n + "\r\n\r\n" + QByteArray(i % 300, 'x') + "\r\n"};
        message.textOffsetId = 0x04; // a data word: the file is larger than a direct value reaches
        writer.add(message);
    }
    return writer.build();
}

} // namespace

// At its first size, with the vertical scroll bar showing, every heading and
// the widest size reads whole and no horizontal scroll bar appears.
TEST(ViewerMainWindow, ShowsEveryColumnWholeAtItsFirstSize)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        // The window lives in a block of its own, so it is destroyed before the font is set back
        // after the block.
        ViewerMainWindow window;
        window.show();
        // 100,000 rows make sure that the vertical scroll bar shows. It takes width from the
        // viewport, which is the harder case for fitting the columns.
        window.OpenFile(folder.write("Inbox.dbx", manyMessagesDbx(100'000)));
        // The text after the check is evaluated only when the check fails, so the first box is
        // read only when there is one.
        ASSERT_TRUE(prompter.shown().isEmpty()) << prompter.shown()[0].text.toStdString();
        ASSERT_EQ(window.list()->model()->rowCount(), 100'000);
        // The longest sizes come to the top, into the visible rows that the screenshot takes.
        window.list()->sortByColumn(MessageListModel::SizeColumn, Qt::DescendingOrder);
        window.list()->setCurrentIndex(window.list()->model()->index(0, MessageListModel::SubjectColumn));
        QApplication::processEvents();
        QTreeView *list = window.list();
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        int total = 0;
        // Two conditions hold together: no column is narrower than its heading needs, and the sum
        // of the widths stays within the viewport. Widening one column therefore has to be paid
        // for by another.
        for (int column = 0; column < MessageListModel::ColumnCount; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << "the heading whole";
            total += list->columnWidth(column);
        }
        EXPECT_LE(total, list->viewport()->width());
        // The size column is measured against the largest 32-bit number, 4,294,967,295, in bold
        // type, which runs wider than the normal one. The fixture has no message of that size, so
        // the column can't have been fitted to its rows alone.
        QFont bold = list->font();
        bold.setBold(true);
        EXPECT_GT(list->columnWidth(MessageListModel::SizeColumn),
                  QFontMetrics(bold).horizontalAdvance(ViewerFormats::SizeText(4'294'967'295u)));
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-100000.png"));
    }
    QApplication::setFont(savedFont);
}

// Dates that an .mbx message writes in no form the viewer reads are shown as
// written, longer than the list's own: they read whole, and still no
// horizontal scroll bar shows.
TEST(ViewerMainWindow, ShowsDatesAsWrittenWhole)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        MbxFileWriter writer;
        // The year stands before the zone and a zone name follows in brackets, which makes the
        // text longer than a date in the list's own form. The sender has bytes above 127, so the
        // header isn't plain ASCII. 28 rows are enough for the vertical scroll bar, as is checked
        // below.
        for (int day = 1; day <= 28; ++day)
            writer.add("From: Anna Nov\xe1kov\xe1 <anna@example.org>\r\nSubject: Report " + QByteArray::number(day)
                           + "\r\nDate: Wed Dec " + QByteArray::number(day)
                           + " 22:48:58 2004 +0100 (CET)\r\n\r\nBody\r\n",
                       quint32(day));
        ViewerMainWindow window;
        window.show();
        window.OpenFile(folder.write("Old.mbx", writer.build()));
        ASSERT_TRUE(prompter.shown().isEmpty());
        QApplication::processEvents();
        QTreeView *list = window.list();
        // QTreeView makes sizeHintForColumn protected, while its base class has it public, so the
        // call goes through a pointer to the base.
        const QAbstractItemView *view = list;
        EXPECT_GE(list->columnWidth(MessageListModel::ReceivedColumn),
                  view->sizeHintForColumn(MessageListModel::ReceivedColumn));
        // The vertical bar has to be visible for the next check to mean something: only then is
        // the viewport at its narrower width.
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-mbx-dates.png"));
    }
    QApplication::setFont(savedFont);
}

// A path on the command line that names no file is said so, naming it; the
// window stays empty.
TEST(ViewerMainWindow, SaysWhyACommandLinePathIsNotOpened)
{
    TestFolder folder;
    // The four paths have the suffix of a database, so what is refused is the kind of thing at the
    // path and not its name. A named pipe is the delicate one: opening it for reading would wait
    // for a writer, and the test would hang.
    const QString fifo = folder.file("pipe.dbx");
    ASSERT_EQ(ProcessRunner::run(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    QDir(folder.path()).mkdir("Mail.dbx");
    const QString loop = folder.file("loop.dbx");
    // The link's target is its own name, relative to the folder it lies in, so following it leads
    // back to the link.
    ASSERT_TRUE(QFile::link("loop.dbx", loop));
    const struct
    {
        QString path;
        const char *reason;
    } cases[] = {
        {folder.file("no/such.dbx"), "The file does not exist."},
        {loop, "The file cannot be opened: it is a link that cannot be followed (it leads back to itself)."},
        {folder.file("Mail.dbx"), "This is a folder, not a file."},
        {fifo, "The file cannot be opened: it is not a regular file (it may be a pipe or a device)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        // The path is handed over before the window is shown, as the program does with its command
        // line. The opening has taken place once the waiting events are processed, so the box is
        // looked for only after that.
        window.setStartFile(c.path);
        window.show();
        QApplication::processEvents();
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, c.path + "\n\n" + c.reason);
        EXPECT_EQ(prompter.shown()[0].title, "Rozozuze");
        // Neither the list nor the title takes anything from the path that was refused.
        EXPECT_EQ(window.list()->model()->rowCount(), 0);
        EXPECT_EQ(window.windowTitle(), "Rozozuze");
    }
}

TEST(ViewerMainWindow, TellsOfACountTheFileCannotHold)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    QByteArray mbx = ReaderFixtures::sampleMbx();
    // Overwrites the message count in the file's header, 4 bytes at offset 8, low byte first, with
    // the largest signed 32-bit value. The records stay as they are, so the count and the content
    // contradict each other. Calling data() on this copy detaches it from any array it shares its
    // bytes with.
    qToLittleEndian<qint32>(0x7FFFFFFF, mbx.data() + 8);
    const QString path = folder.write("Old.mbx", mbx);
    window.OpenFile(path);
    EXPECT_EQ(window.list()->model()->rowCount(), ReaderFixtures::SampleMbxCount);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
    // The numbers add up: 2,147,483,647 declared less 4 listed leaves 2,147,483,643. The file is
    // still opened, so the box informs and doesn't report a failure.
    EXPECT_EQ(prompter.shown()[0].text, path + "\n\nThe file declares 2,147,483,647 messages, of which 2,147,483,643 "
                                               "could not be read: the file is damaged or truncated. 4 messages are "
                                               "listed.");
}

// An index that ends in the middle of its records gives the summaries it
// holds; the messages after them are listed from their own header lines, as
// the index's rows are (without the blank after the colon, so that they sort
// among them), and the viewer says so, naming the index.
TEST(ViewerMainWindow, TellsOfADamagedIndexAndListsNoBlankRows)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    constexpr int Messages = 9;
    MbxFileWriter mbx;
    for (int i = 0; i < Messages; ++i) {
        const QByteArray n = QByteArray::number(i);
        mbx.add("From: Sender " + n + " <sender" + n + "@example.org>\r\nSubject: Message " + n
                    + "\r\nDate: Mon, 1 Mar 2004 10:00:00 +0100\r\n\r\nBody " + n + "\r\n",
                quint32(11 + i));
    }
    // The database is built before the index records are made, because those records describe
    // where its messages lie.
    const QString path = folder.write("Old.mbx", mbx.build());
    IdxFileWriter index;
    for (int i = 0; i < Messages; ++i)
        index.add(ReaderFixtures::idxRecordFor(mbx, i));
    // The index is built whole and then cut 100 bytes into record 4, counted from 0. Records 0 to
    // 3 stay complete, so rows 0 to 3 come from the index and rows 4 to 8 from the messages, which
    // is the 5 of 9 in the text expected below.
    const QByteArray wholeIndex = index.build();
    // The index ends in its fifth record.
    const QString indexPath = folder.write("Old.idx", wholeIndex.left(index.recordOffsets()[4] + 100));
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);

        ASSERT_EQ(window.list()->model()->rowCount(), Messages);
        const QAbstractItemModel *list = window.list()->model();
        // The same checks are made on the rows of both kinds, so a row filled from the message
        // must not be recognisable by an empty sender or a size of 0.
        for (int row = 0; row < Messages; ++row) {
            SCOPED_TRACE(row);
            const QString subject = list->index(row, MessageListModel::SubjectColumn).data().toString();
            EXPECT_EQ(subject, "Message " + QString::number(row));
            EXPECT_FALSE(list->index(row, MessageListModel::SenderColumn).data().toString().trimmed().isEmpty());
            EXPECT_NE(list->index(row, MessageListModel::SizeColumn).data().toString(), ViewerFormats::SizeText(0));
        }
        // Sorted by subject, descending (the heading clicked twice), the
        // rows of both kinds go by their subjects alone.
        QHeaderView *header = window.list()->header();
        // The click lands 10 pixels inside the section and at half its height, clear of the border
        // where a press would start to resize the column.
        const QPoint subjectHeading(header->sectionViewportPosition(MessageListModel::SubjectColumn) + 10,
                                    header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, subjectHeading);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, subjectHeading);
        QStringList sorted;
        for (int row = 0; row < Messages; ++row)
            sorted.append(list->index(row, MessageListModel::SubjectColumn).data().toString());
        EXPECT_EQ(sorted, (QStringList{"Message 8", "Message 7", "Message 6", "Message 5", "Message 4", "Message 3",
                                       "Message 2", "Message 1", "Message 0"}));
        const QString said = "The index holds no summary for 5 messages of the 9 listed: the index is damaged or "
                             "truncated. Their summaries are taken from their own header lines.";
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
        EXPECT_EQ(prompter.shown()[0].text, indexPath + "\n\n" + said);
        // What the box says is repeated in the memo under the format, so it can still be read
        // after the box is closed.
        EXPECT_EQ(window.memo()->toPlainText(), "Format: Outlook Express 4\n" + said);
        QApplication::processEvents();
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-damaged-index.png"));
        // A real message box is built from the recorded request for the picture. It is shown and
        // not executed, so the test goes on without waiting for an answer.
        const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], &window);
        box->show();
        EXPECT_TRUE(SaveViewerScreenshot(*box, "damaged-index.png"));
    }
    QApplication::setFont(savedFont);
}

namespace {

// Message i of an ".mbx" from who (four letters): the texts of two such
// databases are as long as each other, so their messages lie at the same
// places.
QByteArray mailFrom(const QByteArray &who, int i)
{
    // The name appears three times and the number five times, once in the date as i + 1. With i
    // from 0 to 8 every number has one digit, so a message is 106 bytes long whichever of the two
    // names is used.
    const QByteArray n = QByteArray::number(i);
    return "From: " + who + " " + n + " <" + who.toLower() + n + "@example.org>\r\nSubject: " + who + " report " + n
           + "\r\nDate: Mon, " + QByteArray::number(i + 1) + " Mar 2004 10:00:00 +0100\r\n\r\nBody " + n + "\r\n";
}

} // namespace

// The index of a database of seven messages copied beside one of nine, whose
// messages lie where the seven lie: no row shows another message's summary.
// Each row is summarised from its own header lines, the viewer says how many
// and why, and the focused row's header is the row's own message.
TEST(ViewerMainWindow, TakesNoSummaryFromAnotherDatabasesIndex)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    MbxFileWriter mine;
    MbxFileWriter other;
    for (int i = 0; i < 7; ++i)
        mine.add(mailFrom("Mine", i), quint32(i + 1));
    for (int i = 0; i < 9; ++i)
        other.add(mailFrom("Olga", i), quint32(i + 1));
    // The bytes are not needed, only the layout: building fixes the text offsets that the
    // comparison and the index below use.
    mine.build();
    const QString path = folder.write("other.mbx", other.build());
    // This is the condition for the whole test. Only if the first seven messages lie at equal
    // offsets could an index entry of one database pass for an entry of the other by its position.
    ASSERT_EQ(mine.textOffsets(), std::vector<qint64>(other.textOffsets().begin(), other.textOffsets().begin() + 7));
    // The index gets the name of the other database, so the viewer finds it beside the file it
    // opens.
    const QString indexPath = folder.write("other.idx", ReaderFixtures::idxFor(mine, 7));
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);

        const QAbstractItemModel *list = window.list()->model();
        ASSERT_EQ(list->rowCount(), 9);
        for (int row = 0; row < 9; ++row) {
            SCOPED_TRACE(row);
            const QString n = QString::number(row);
            EXPECT_EQ(list->index(row, MessageListModel::SenderColumn).data().toString(), "Olga " + n);
            EXPECT_EQ(list->index(row, MessageListModel::SubjectColumn).data().toString(), "Olga report " + n);
            // The mails give 10:00 with a zone of +0100, which is 09:00 in UTC. Row 0 is 1 March
            // and each further row a day later.
            EXPECT_EQ(list->index(row, MessageListModel::ReceivedColumn).data().toString(),
                      ViewerFormats::DateTimeText(QDateTime(QDate(2004, 3, row + 1), QTime(9, 0), QTimeZone::utc())));
            EXPECT_EQ(list->index(row, MessageListModel::SizeColumn).data().toString(),
                      ViewerFormats::SizeText(quint64(mailFrom("Olga", row).size())));
        }
        // Seven index entries exist and none fits its message; rows 7 and 8 have no entry. That
        // makes 7 + 2 = 9 rows summarised from their own header lines, and the two causes are
        // counted separately.
        const QString said = "The index holds no summary for 2 messages of the 9 listed, and for 7 a summary that "
                             "does not match the message: the index is damaged or truncated, or belongs to another "
                             "database. Their summaries are taken from their own header lines.";
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
        EXPECT_EQ(prompter.shown()[0].text.toStdString(), (indexPath + "\n\n" + said).toStdString());
        EXPECT_EQ(window.memo()->toPlainText(), "Format: Outlook Express 4\n" + said);
        QApplication::processEvents();
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-other-index.png"));
        const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], &window);
        box->show();
        EXPECT_TRUE(SaveViewerScreenshot(*box, "other-index.png"));

        // The memo has to agree with the row: the list could show the right summary while the
        // header came from a wrong place.
        const QModelIndex first = list->index(0, MessageListModel::SubjectColumn);
        QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(first).center());
        EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Olga 0 <olga0@example.org>"));
        EXPECT_TRUE(window.memo()->toPlainText().contains("Subject: Olga report 0"));
        QApplication::processEvents();
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-other-index-focused.png"));
    }
    {
        // Its own index is taken whole, without a word.
        ScriptedPrompter quiet;
        // A prompter of its own starts with no boxes, so the one from the first opening isn't
        // counted here.
        PrompterScope ownScope(quiet);
        // Replaces the foreign index with the matching one of nine entries under the same name;
        // the database file isn't touched.
        folder.write("other.idx", ReaderFixtures::idxFor(other, 9));
        ViewerMainWindow window;
        window.OpenFile(path);
        EXPECT_TRUE(quiet.shown().isEmpty());
        EXPECT_EQ(window.list()->model()->index(0, MessageListModel::SenderColumn).data().toString(),
                  "olga0@example.org")
            << "the index gives the address";
    }
    QApplication::setFont(savedFont);
}

// A message whose header cannot be read (its first text block claims about
// 4 GB that the file does not hold) leaves no other message's header in the
// pane: the pane is empty and the status says that reading failed, until a
// later command succeeds and says so.
TEST(ViewerMainWindow, ARefusedMessageLeavesNoOtherMessagesHeaderAndTheStatusSaysWhatFailed)
{
    TestFolder folder;
    TestFolder target;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    DbxFileWriter writer;
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        writer.add({{DbxInfoEntry::text(0x08, "Message " + n), DbxInfoEntry::text(0x0D, "Sender " + n)},
                    {"From: Sender " + n + " <sender" + n + "@example.org>\r\nSubject: Message " + n
                     + "\r\n\r\nBody " + n + "\r\n"}});
    }
    QByteArray file = writer.build();
    // Changes the length that the first text block of message 0 claims, 8 bytes into the block, to
    // 4,294,901,760. The offsets are known only after build, so the change is made to the finished
    // file. The summary entries are untouched, and the message is still listed.
    DbxFileWriter::putUInt32(file, writer.blockOffsets()[0][0] + 8, 0xFFFF0000);
    const QString path = folder.write("Inbox.dbx", file);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);
        ASSERT_EQ(window.list()->model()->rowCount(), 3);
        const auto clickRow = [&](int row) {
            const QModelIndex index = window.list()->model()->index(row, MessageListModel::SubjectColumn);
            QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(index).center());
        };
        // A readable message is focused first, so the pane holds a header that could wrongly stay
        // behind when the next read fails.
        clickRow(1);
        EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Sender 1"));
        EXPECT_EQ(window.progressPanel()->text(), path);

        // Boxes are counted from here on, so the checks don't depend on whether opening the file
        // showed one.
        const qsizetype boxes = prompter.shown().size();
        clickRow(0);
        ASSERT_EQ(prompter.shown().size(), boxes + 1);
        EXPECT_EQ(prompter.shown().last().text, path + "\n\nThe file is truncated: it ends before the data it announces.");
        EXPECT_EQ(window.detailCaption()->text(), "  Message Header");
        EXPECT_EQ(window.memo()->toPlainText(), "") << "no other message's header";
        EXPECT_EQ(window.progressPanel()->text(), "Read failed");
        QApplication::processEvents();
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-refused-header.png"));

        prompter.scriptFolder(target.path());
        // The refused message is still the selected one, so saving fails on the same text and adds
        // a second box. The status then names the command that failed last.
        window.SaveSelected();
        ASSERT_EQ(prompter.shown().size(), boxes + 2);
        EXPECT_EQ(window.progressPanel()->text(), "Save failed");
        window.GatherAddresses();
        EXPECT_EQ(window.detailCaption()->text(), "  E-Mail Addresses (4)");
        // A finished command replaces the failure text with its time, such as "Elapsed time: 0.03
        // s". Gathering works although message 0 can't be read, and it adds no box.
        EXPECT_TRUE(QRegularExpression("^Elapsed time: \\d+\\.\\d\\d s$").match(window.progressPanel()->text()).hasMatch())
            << window.progressPanel()->text().toStdString();
        clickRow(2);
        EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Sender 2"));
        EXPECT_EQ(window.progressPanel()->text(), path);
        EXPECT_EQ(prompter.shown().size(), boxes + 2);
    }
    QApplication::setFont(savedFont);
}

namespace {

// Gives the text of message i by itself, so that a test can work out the expected size from the
// same source that the file is built from.
QByteArray chainedMessageText(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "From: Sender " + n + " <sender" + n + "@example.org>\r\nSubject: Message " + n
           + "\r\n\r\nBody of message " + n + ".\r\n";
}

// Fifteen messages, each text in three blocks.
QByteArray fifteenMessagesDbx(DbxFileWriter &layout)
{
    for (int i = 0; i < 15; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray text = chainedMessageText(i);
        // Adding 1 after the division makes the first two pieces slightly larger than a third, so
        // three pieces cover the text without a rest. For message 0, 80 bytes give 27, 27 and 26.
        const qsizetype third = text.size() / 3 + 1;
        layout.add({{DbxInfoEntry::text(0x08, "Message " + n), DbxInfoEntry::text(0x0D, "Sender " + n)},
                    {text.left(third), text.mid(third, third), text.mid(2 * third)}});
    }
    return layout.build();
}

} // namespace

// A chain of text blocks that leads nowhere sound fails its own message
// only: every message is listed and the open is said to have gone well, the
// message without a size, as the list shows no field it cannot read;
// reading that message says what is wrong, the status says that reading
// failed, and the other messages read as ever.
TEST(ViewerMainWindow, ADamagedTextChainFailsOnlyItsOwnMessage)
{
    using Damage = std::function<void(QByteArray &, const std::vector<quint32> &blocks)>;
    // Each case overwrites one 32-bit field of a finished file. At offset 12 a block has the
    // position of the next block, at offset 8 the length of its data. The two ways of going wrong
    // are kept apart: links that form a circle or hit no block are damage, while lengths and links
    // beyond the end mean a truncated file.
    const struct
    {
        const char *name;
        Damage damage;
        QString said;
    } cases[] = {
        {"the first block leads to itself",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[0] + 12, blocks[0]); },
         "The file is damaged: Circular text block chain."},
        {"the second block leads back to the block before it",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[1] + 12, blocks[0]); },
         "The file is damaged: Circular text block chain."},
        {"the first block leads into the middle of a block",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[0] + 12, blocks[2] + 20); },
         "The file is damaged: Wrong object marker."},
        {"the first block leads past the end of the file",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[0] + 12, quint32(f.size() + 4096)); },
         "The file is truncated: it ends before the data it announces."},
        {"the second block claims 4 GB",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[1] + 8, 0xFFFFFFF0); },
         "The file is truncated: it ends before the data it announces."},
        {"the first block claims more than the file holds after it",
         [](QByteArray &f, const auto &blocks) { DbxFileWriter::putUInt32(f, blocks[0] + 8, quint32(f.size())); },
         "The file is truncated: it ends before the data it announces."},
    };
    const QRegularExpression elapsedTime("^Elapsed time: \\d+\\.\\d\\d s$");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        DbxFileWriter layout;
        QByteArray file = fifteenMessagesDbx(layout);
        // The layout is asked after the file is built, since only then are the offsets known. Only
        // message 1 is changed, which leaves a sound neighbour on either side.
        c.damage(file, layout.blockOffsets()[1]);
        const QString path = folder.write("hand.dbx", file);
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);
        EXPECT_TRUE(prompter.shown().isEmpty());
        ASSERT_EQ(window.list()->model()->rowCount(), 15);
        EXPECT_EQ(window.countPanel()->text(), "Count: 15");
        EXPECT_TRUE(elapsedTime.match(window.progressPanel()->text()).hasMatch())
            << window.progressPanel()->text().toStdString();
        const auto sizeShown = [&](int row) {
            return window.list()->model()->index(row, MessageListModel::SizeColumn).data().toString();
        };
        // The size is the sum over the chain, so a chain that can't be followed has none. The cell
        // stays empty instead of showing 0 or a part of the sum.
        EXPECT_EQ(sizeShown(1).toStdString(), "");
        // The rows before and after the damaged one and the last row are checked, so the damage
        // neither shifts the sizes nor ends their computation.
        for (int row : {0, 2, 14})
            EXPECT_EQ(sizeShown(row), ViewerFormats::SizeText(quint64(chainedMessageText(row).size()))) << row;
        // string_view compares the characters of the name. Only this case is pictured, as one
        // screenshot of such a list is enough.
        if (c.name == std::string_view("the second block claims 4 GB")) {
            QApplication::processEvents();
            EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-damaged-chain.png"));
        }

        const auto clickRow = [&](int row) {
            const QModelIndex index = window.list()->model()->index(row, MessageListModel::SubjectColumn);
            QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(index).center());
        };
        clickRow(1);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text.toStdString(), (path + "\n\n" + c.said).toStdString());
        EXPECT_EQ(window.memo()->toPlainText(), "");
        EXPECT_EQ(window.progressPanel()->text(), "Read failed");
        // The command works on the focused row, still the damaged one. It gives the same text a
        // second time and opens no message window.
        window.MessageView();
        ASSERT_EQ(prompter.shown().size(), 2);
        EXPECT_EQ(prompter.shown()[1].text, prompter.shown()[0].text);
        EXPECT_TRUE(prompter.dialogsShown().isEmpty());

        // Reading a sound message after the failures puts the path back in the status and adds no
        // box, so no failed state is carried over.
        clickRow(2);
        EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Sender 2 <sender2@example.org>"));
        EXPECT_EQ(window.progressPanel()->text(), path);
        window.MessageView();
        EXPECT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
        EXPECT_EQ(prompter.shown().size(), 2);
    }
}

// A fault the reader only names ("Wrong parent.") is said to be damage, as
// the viewer's other texts about damaged files say it; a file that is no
// database, or one that holds no message, is not said to be damaged.  A
// fault in one message's text is said when that message is read.
TEST(ViewerMainWindow, SaysThatAFileWithAFaultInItsStructureIsDamaged)
{
    TestFolder folder;
    // The names of the fixtures whose message is shown as it stands, without "The file is
    // damaged:" in front.
    const QSet<QString> saidInFull = {"WrongSecondMagic", "NoMessages", "TreeTooDeep"};
    // Counts the cases that were said to be damaged. Together with the check at the end it keeps
    // the loop from passing when the fixtures yield few or none of them.
    int damages = 0;
    for (const ReaderFixtures::DamagedFile &damage : ReaderFixtures::damagedDbxFiles()) {
        if (damage.message.isEmpty())
            continue; // a read past the end: "The file is truncated"
        SCOPED_TRACE(damage.name);
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        const QString path = folder.write(QString::fromLatin1(damage.name) + ".dbx", damage.file);
        window.OpenFile(path);
        // These files open without a complaint, because the fault lies in one message. Focusing
        // that message reads it and brings up the box; for the other stages the box comes from
        // OpenFile itself.
        if (damage.stage == ReaderFixtures::Stage::GetMessage) {
            EXPECT_TRUE(prompter.shown().isEmpty());
            window.list()->setCurrentIndex(window.list()->model()->index(damage.messageIndex, 0));
        }
        const bool damaged = !saidInFull.contains(QString::fromLatin1(damage.name));
        // A bool adds 1 when true, so this counts only the files expected to be called damaged.
        damages += damaged;
        QString said = damaged ? "The file is damaged: " + damage.message : damage.message;
        // Some messages end with a full stop, like "Wrong parent.", and some don't, like "Wrong
        // number of values found". Only the second kind gets one, so none ends with two.
        if (!said.endsWith('.'))
            said += '.';
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text.toStdString(), (path + "\n\n" + said).toStdString());
        if (damage.message == "Wrong parent.") {
            const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], &window);
            box->show();
            EXPECT_TRUE(SaveViewerScreenshot(*box, "damaged-file.png"));
        }
    }
    EXPECT_GE(damages, 10);
}

// A file of no bytes at all, a database or a message, is said to be empty,
// not cut short; no empty message window opens.
TEST(ViewerMainWindow, SaysThatAnEmptyFileIsEmpty)
{
    TestFolder folder;
    // The suffix decides which way a file goes. Databases are loaded into the list and report
    // "Load failed", while a message file is read for its own window and reports "Read failed";
    // the text in the box is the same for both.
    const struct
    {
        const char *name;
        const char *status;
    } cases[] = {{"Inbox.dbx", "Load failed"}, {"Old.mbx", "Load failed"}, {"Letter.eml", "Read failed"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        window.show();
        const QString path = folder.write(c.name, QByteArray());
        window.OpenFile(path);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, path + "\n\nThe file is empty: it holds no messages.");
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Critical);
        EXPECT_TRUE(prompter.dialogsShown().isEmpty()) << "no message window";
        EXPECT_EQ(window.progressPanel()->text(), c.status);
        EXPECT_EQ(window.list()->model()->rowCount(), 0);
        QApplication::processEvents();
        EXPECT_TRUE(
            SaveViewerScreenshot(window, QStringLiteral("main-window-empty-%1.png").arg(QFileInfo(path).suffix())));
    }
}

// What Qt's choosers remember (the folders of the last run) is kept beside
// the program's settings in the registry store, where the next chooser finds
// it again: nothing goes into the file that every Qt program shares.
TEST(ViewerMainWindow, TheChoosersRememberTheirFoldersBesideTheProgramsSettingsOnly)
{
    const QString sharedFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString shared = sharedFolder + QStringLiteral("/QtProject.conf");
    // A file left by an earlier program would spoil the last check, which is that this run doesn't
    // create it.
    QFile::remove(shared);
    ViewerMainWindow::UseProgramSettings();
    TestFolder folder;
    ViewerFixtures::writeInboxDbx(folder.path());
    // The current folder is the test folder for the length of the test, so the bare name
    // "Inbox.dbx" given to the chooser can be found.
    const CurrentFolderScope current(folder.path());
    // The real prompter is used here, not the scripted one, because only Qt's own chooser writes
    // down the folders it was used in.
    MessageBoxPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    window.show();
    QObject test;
    QStringList remembered;

    // The answer is arranged before Open is called, since Open doesn't return until its chooser is
    // closed.
    answerChooser(test, QStringLiteral("Inbox.dbx"), remembered);
    window.Open();
    ASSERT_EQ(window.list()->model()->rowCount(), 8);
    // The second chooser is the one that matters: what the first wrote down when it closed has to
    // be found again when this one opens.
    answerChooser(test, QStringLiteral("Inbox.dbx"), remembered);
    window.Open();

    EXPECT_TRUE(remembered.contains(folder.path())) << remembered.join(' ').toStdString();
    // The file on disk is read as well, so the folder is known to have been written there and not
    // just kept in memory between the two choosers.
    QFile kept(RegistryStore::folder() + QLatin1Char('/') + QtUserSettings::dialogsFileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains(folder.path().toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(shared));
    window.recentFiles().Files().clear();
    // Where Qt keeps its settings holds for the whole process, so it is set back to the shared
    // folder for the tests that follow.
    QtUserSettings::keepIn(sharedFolder);
}
