/*
 * Drives the message window much as a user would: it opens mails made from bytes, looks at the
 * fields, the HTML view and the source, saves attachments, follows links and prints. Where a
 * dialog or a link is involved, a ScriptedPrompter or a RecordingOpener takes its place while its
 * scope object lives, and the answer is scripted before the action that asks for it. What is drawn
 * is judged by counting pixels of a colour, in a grabbed view or in a printed PDF that pdftoppm
 * turns into a picture. Printed text is read back with pdftotext.
 */
#include "CurrentFolder.h"
#include "MailDocument.h"
#include "MessagePrinter.h"
#include "MessageWindow.h"
#include "SourceView.h"
#include "ProcessRunner.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Counts the pixels that the given test accepts, after bringing the image to one 32-bit format. An
// image that could not be loaded has no pixels and counts 0, so a check for 0 needs another one
// beside it that expects some pixels.
int pixelsLike(const QImage &image, const std::function<bool(QColor)> &like)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += like(QColor(rgb.pixel(x, y))) ? 1 : 0;
    return count;
}

// Strict enough to leave out pale mixtures: pure red (255, 0, 0) counts, a pink of (255, 128, 128)
// does not.
bool reddish(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool greenish(QColor c)
{
    return c.green() > 150 && c.red() < 60 && c.blue() < 60;
}

// A mail whose HTML names a local picture, a picture on a server, a style
// sheet and a background in local files, and a picture of its own part.
QByteArray mailNamingOutsideResources(const TestFolder &folder)
{
    // The red files really exist, so a view that did load them would succeed and show red; a
    // missing file would prove nothing.
    folder.write("red.png", ViewerFixtures::redPicture());
    folder.write("red.css", "body { background-color: red; }\n");
    const QByteArray local = QUrl::fromLocalFile(folder.file("red.png")).toEncoded();
    const QByteArray sheet = QUrl::fromLocalFile(folder.file("red.css")).toEncoded();
    // The local picture is named both by a file URL and by a bare path, since a view may resolve
    // the two differently. The remote address points at this machine itself, so the test needs no
    // network. Only the cid: address has a matching Content-ID inside the mail.
    return "From: test@example.org\r\nSubject: Pictures\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/related; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n"
           "<html><head><link rel=\"stylesheet\" href=\"" + sheet + "\"></head>"
           "<body background=\"" + local + "\">"
           "<p>local <img src=\"" + local + "\" width=\"60\" height=\"40\"></p>"
           "<p>relative <img src=\"" + folder.file("red.png").toUtf8() + "\" width=\"60\" height=\"40\"></p>"
           "<p>remote <img src=\"http://127.0.0.1:9/red.png\" width=\"60\" height=\"40\"></p>"
           "<p>own <img src=\"cid:green@example.org\" width=\"60\" height=\"40\"></p>"
           "</body></html>\r\n"
           "--b\r\nContent-Type: image/png\r\nContent-ID: <green@example.org>\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + ViewerFixtures::greenPicture().toBase64() + "\r\n--b--\r\n";
}

QString pdfText(const QString &pdf, const QStringList &options = {})
{
    // The final "-" makes pdftotext write to its standard output, which the runner collects;
    // -layout keeps words of one printed line together.
    const ProcessRunner::Outcome text =
        ProcessRunner::run(QStringLiteral("pdftotext"), QStringList(options) << QStringLiteral("-layout") << pdf << "-");
    // A failed run gives its error as the text, so a check for expected words fails and can print
    // the reason.
    return text.succeeded() ? QString::fromUtf8(text.out) : QStringLiteral("pdftotext failed: ") + text.err;
}

// Prints the pages from "from" to "to", counted from 1, by the viewer's own MessagePrinter but
// without the print dialog. The three header texts go in the order sender, subject, date.
void printToPdf(const MessageWindow &window, const QString &pdf, int from, int to)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const MessageContent &content = window.content();
    MessagePrinter::Print(window.htmlDocument(),
                          {content.PrintSenderText(), content.PrintSubjectText(), content.PrintDateText()}, printer,
                          from, to);
}

} // namespace

TEST(MessageWindow, ShowsTheMailOnItsGeneralTab)
{
    MessageWindow window(ViewerFixtures::plainMailWithAttachment());
    window.show();
    EXPECT_EQ(window.windowTitle(), "Rozozuze");
    EXPECT_EQ(window.tabs()->tabText(0), " General ");
    EXPECT_EQ(window.tabs()->currentIndex(), 0);
    // The window's line edits are gathered without regard to their order, so the checks below ask
    // only whether a text is shown in one of them.
    QStringList fields;
    for (QLineEdit *line : window.findChildren<QLineEdit *>())
        fields.append(line->text());
    EXPECT_TRUE(fields.contains(QStringLiteral("Budget f\u00fcr 2005")));
    EXPECT_TRUE(fields.contains(QStringLiteral("Anna Nov\u00e1kov\u00e1 <anna@example.org>")));
    ASSERT_EQ(window.attachmentList()->count(), 1);
    EXPECT_EQ(window.attachmentList()->item(0)->text(), "budget.pdf");
    // There is nothing to save until an attachment is selected; the next step selects one.
    EXPECT_FALSE(window.saveButton()->isEnabled());
    window.attachmentList()->setCurrentRow(0);
    EXPECT_TRUE(window.saveButton()->isEnabled());
    EXPECT_TRUE(fields.size() >= 3);
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-general.png"));
}

TEST(MessageWindow, SavesTheSelectedAttachmentWithoutReplacingAFile)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    // The proposed name is made in the current folder. As budget.pdf is already there, the
    // proposal has to become "budget (2).pdf".
    CurrentFolderScope current(folder.path());
    folder.write("budget.pdf", "an older file");
    MessageWindow window(ViewerFixtures::plainMailWithAttachment());
    window.attachmentList()->setCurrentRow(0);
    // The answer differs from the proposed name, which shows that the file goes where the user
    // chose and not where the window suggested.
    prompter.scriptSaveFile(folder.file("chosen.pdf"));
    window.SaveAttachment();
    ASSERT_EQ(prompter.saveRequests().size(), 1);
    EXPECT_EQ(prompter.saveRequests()[0].title, QStringLiteral("Ulo\u017eit p\u0159\u00edlohu..."));
    EXPECT_EQ(prompter.saveRequests()[0].defaultName, folder.file("budget (2).pdf"));
    EXPECT_EQ(folder.read("chosen.pdf"), window.content().Message().AttachedFiles().Items(0).Data());
    EXPECT_EQ(folder.read("budget.pdf"), "an older file");
}

// A save that the file system refuses reaches the error box, as every failed
// save does, through the button the user clicks: nothing leaves its handler.
TEST(MessageWindow, SaysWhyAnAttachmentCannotBeSaved)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    CurrentFolderScope current(folder.path());
    struct Target
    {
        QString path;
        const char *what;
    };
    // Linux lets nobody create a file in /proc/self, so the first target fails even for the
    // superuser.
    QList<Target> targets = {
        {QStringLiteral("/proc/self/budget.pdf"), "a file system that refuses the write"},
        {folder.file("no such folder/budget.pdf"), "a folder that does not exist"},
    };
    if (geteuid() != 0) { // the superuser writes into any folder
        QDir(folder.path()).mkdir("locked");
        // Read and execute without write: the folder can be entered, but no file can be made in
        // it.
        QFile::setPermissions(folder.file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        targets.append({folder.file("locked/budget.pdf"), "a folder the user may not write to"});
    }
    MessageWindow window(ViewerFixtures::plainMailWithAttachment());
    window.show();
    window.attachmentList()->setCurrentRow(0);
    for (const Target &target : targets) {
        SCOPED_TRACE(target.what);
        // The prompter keeps the boxes of earlier targets, so each save is measured by the one box
        // it adds.
        const qsizetype boxes = prompter.shown().size();
        prompter.scriptSaveFile(target.path);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        // Asserted rather than expected, because last() below needs a box to be there.
        ASSERT_EQ(prompter.shown().size(), boxes + 1);
        const Prompter::Message &box = prompter.shown().last();
        EXPECT_EQ(box.icon, Prompter::Icon::Critical);
        EXPECT_EQ(box.title, "Rozozuze");
        // The sentence naming the file is followed by the reason. Its wording depends on the
        // system, so only its closing full stop is checked.
        EXPECT_TRUE(box.text.startsWith("Cannot create file \"" + target.path + "\". ")) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith('.'));
        EXPECT_FALSE(QFileInfo::exists(target.path));
        // A busy cursor set for the save must be gone after a failure too, or it would stay for
        // the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(window.isVisible()) << "the window stays open";
}

// A print-out whose file cannot be made is said in the error box, not
// passed over as if it had been printed.
TEST(MessageWindow, SaysWhyAPrintOutCannotBeMade)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QString target = QStringLiteral("/proc/self/letter.pdf");
    prompter.scriptDialog([&](QDialog &dialog) {
        // Confirming sets the dialog's own choices; the file comes after them.
        dialog.accept();
        // The cast relies on PrintMessage showing a QPrintDialog. The printer changed here is the
        // one the dialog hands back to it.
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(target);
    });
    MessageWindow window(ViewerFixtures::htmlMailWithPicture());
    window.PrintMessage();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(prompter.shown()[0].text, "Cannot create file \"" + target + "\".");
}

// A damaged attachment is said under the attachments when the window opens.
TEST(MessageWindow, SaysWhichAttachmentIsDamaged)
{
    MessageWindow window(ViewerFixtures::mailWithDamagedAttachment());
    window.show();
    QApplication::processEvents();
    // The label exists only when something is damaged, so the pointer is checked before it is
    // used.
    ASSERT_NE(window.damageNoticeLabel(), nullptr);
    EXPECT_TRUE(window.damageNoticeLabel()->isVisible());
    EXPECT_EQ(window.damageNoticeLabel()->text(), window.content().DamageNotice());
    window.attachmentList()->setCurrentRow(0);
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-damaged-attachment.png"));

    // For a mail without damage there is no label at all, not a hidden one: callers have to expect
    // a null pointer.
    const MessageWindow sound(ViewerFixtures::plainMailWithAttachment());
    EXPECT_EQ(sound.damageNoticeLabel(), nullptr);
}

TEST(MessageWindow, TheHtmlViewLoadsNothingFromOutside)
{
    TestFolder folder;
    MessageWindow window(mailNamingOutsideResources(folder));
    window.resize(600, 700);
    window.show();
    window.tabs()->setCurrentIndex(1);
    // Lets the newly chosen tab be laid out and painted before its picture is taken.
    QApplication::processEvents();
    const QImage view = window.htmlView()->viewport()->grab().toImage();
    EXPECT_EQ(pixelsLike(view, reddish), 0) << "no outside picture, sheet or background";
    // Also proves that the view was drawn at all, without which the count of 0 above would mean
    // little. The picture is 60 by 40, about 2400 pixels, so 500 leaves room for scaling and
    // smoothed edges.
    EXPECT_GT(pixelsLike(view, greenish), 500) << "the message's own picture";
    QStringList refused;
    // The document keeps a list of the addresses it turned down, which shows that they were asked
    // for and refused rather than overlooked.
    for (const QUrl &url : window.htmlDocument().refused())
        refused.append(url.toString());
    EXPECT_TRUE(refused.contains("http://127.0.0.1:9/red.png")) << refused.join(' ').toStdString();
    EXPECT_TRUE(refused.contains(QUrl::fromLocalFile(folder.file("red.png")).toString()));
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-html-blocked.png"));

    // Printing lays the text out anew and still loads nothing.
    const QString pdf = folder.file("out.pdf");
    printToPdf(window, pdf, 1, MessagePrinter::LastPageOfAll);
    // With -singlefile pdftoppm adds no page number to the name, so the first page arrives as
    // page.png. 50 dots per inch are enough to tell colours.
    const ProcessRunner::Outcome picture = ProcessRunner::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, folder.file("page")});
    ASSERT_TRUE(picture.succeeded()) << picture.err.toStdString();
    const QImage page(folder.file("page.png"));
    EXPECT_EQ(pixelsLike(page, reddish), 0);
    // The threshold is lower than on screen, because the page is drawn at a different scale.
    EXPECT_GT(pixelsLike(page, greenish), 0);
}

TEST(MessageWindow, LinksOpenOnlyWebAndMailAddresses)
{
    RecordingOpener opener;
    OpenerScope scope(opener);
    MessageWindow window(ViewerFixtures::htmlMailWithPicture());
    // Only the https and the mailto address may reach the opener. The last one merely contains
    // "mailto:" behind another scheme, so a search for that word inside the address would wrongly
    // let it through.
    for (const char *target : {"https://www.example.org/program", "javascript:alert(1)", "file:///etc/passwd",
                               "mailto:jerome@example.org", "x-redirect:mailto:a@example.org"})
        emit window.htmlView()->anchorClicked(QUrl(QString::fromLatin1(target)));
    ASSERT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened()[0], QUrl("https://www.example.org/program"));
    EXPECT_EQ(opener.opened()[1], QUrl("mailto:jerome@example.org"));
    // A refused link is still shown to the user: the status holds the last address clicked,
    // although it was not opened.
    EXPECT_EQ(window.linkStatus()->text(), "URL: x-redirect:mailto:a@example.org");
}

TEST(MessageWindow, PrintsTheHtmlViewWithHeadersAndFooters)
{
    TestFolder folder;
    QByteArray longMail = "From: Anna <anna@example.org>\r\nSubject: Long letter\r\n"
                          "Date: Mon, 1 Mar 2004 10:15:00 +0000\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    // 150 lines do not fit on one page, so there is a second page to number and to print alone,
    // yet far fewer than nine.
    for (int line = 0; line < 150; ++line)
        longMail += "Line " + QByteArray::number(line) + " of a long letter\r\n";
    MessageWindow window(longMail);
    const QString all = folder.file("all.pdf");
    printToPdf(window, all, 1, MessagePrinter::LastPageOfAll);
    const QString text = pdfText(all);
    EXPECT_TRUE(text.contains("Sender: Anna <anna@example.org>")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Subject: Long letter"));
    EXPECT_TRUE(text.contains("Date: "));
    EXPECT_TRUE(text.contains("Line 0 of a long letter"));
    EXPECT_TRUE(text.contains("Line 149 of a long letter"));
    EXPECT_TRUE(text.contains("Page: 1"));
    EXPECT_TRUE(text.contains("Page: 2"));
    EXPECT_FALSE(text.contains("Page: 9"));

    const QString second = folder.file("second.pdf");
    // From 2 to 2 prints one page, and it keeps its number in the whole letter instead of starting
    // again at 1.
    printToPdf(window, second, 2, 2);
    const QString secondText = pdfText(second);
    EXPECT_TRUE(secondText.contains("Page: 2"));
    EXPECT_FALSE(secondText.contains("Page: 1 "));
    EXPECT_FALSE(secondText.contains("Line 0 of a long letter"));

    // Accented letters and the euro sign must come back from the PDF as text, not only look right
    // on paper.
    const MessageWindow accented(ViewerFixtures::htmlMailWithPicture());
    const QString accentedPdf = folder.file("czech.pdf");
    printToPdf(accented, accentedPdf, 1, MessagePrinter::LastPageOfAll);
    EXPECT_TRUE(pdfText(accentedPdf).contains(QStringLiteral("d\u00eener vendredi, \u0159\u00ed\u0161e \u20ac")));
}

TEST(MessageWindow, ShowsTheHtmlViewAndTheSourceWithLineNumbers)
{
    MessageWindow window(ViewerFixtures::htmlMailWithPicture());
    window.show();
    window.tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_GT(pixelsLike(window.htmlView()->viewport()->grab().toImage(), greenish), 100);
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-html.png"));
    window.tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    // The line numbers belong to the view and not to its text, which must equal the source
    // exactly.
    EXPECT_EQ(window.sourceView()->toPlainText(), window.content().Source());
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-source.png"));
}

// Printing is in black, as the viewer prints: links and coloured text too.
TEST(MessageWindow, PrintsInBlack)
{
    TestFolder folder;
    // The letters are large on purpose: 40 points are about 28 pixels at the 50 dots per inch used
    // below, so their strokes are more than grey smoothed edges.
    const MessageWindow window(
        "Subject: Colours\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
        "<p style=\"font-size: 40pt\"><a href=\"http://www.example.org/\">A link that is blue on screen</a></p>"
        "<p style=\"font-size: 40pt\"><font color=\"#ff0000\">Red words</font></p>\r\n");
    const QString pdf = folder.file("colours.pdf");
    printToPdf(window, pdf, 1, MessagePrinter::LastPageOfAll);
    const ProcessRunner::Outcome picture = ProcessRunner::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, folder.file("page")});
    ASSERT_TRUE(picture.succeeded()) << picture.err.toStdString();
    const QImage page(folder.file("page.png"));
    // Greys have a saturation of 0, so smoothed edges of black letters do not count as coloured.
    // Nearly black pixels are left out, since a tiny difference between their channels already
    // gives a high saturation. Pure red has 255 for both values.
    const auto coloured = [](QColor c) { return c.saturation() > 80 && c.value() > 60; };
    const auto dark = [](QColor c) { return c.value() < 80; };
    EXPECT_EQ(pixelsLike(page, coloured), 0);
    // Without this an empty page would pass the check for colour.
    EXPECT_GT(pixelsLike(page, dark), 500) << "the text is printed";
}

// A subject in four character sets reads right on the General tab, the date
// as the message writes it.
TEST(MessageWindow, ShowsASubjectInSeveralCharacterSets)
{
    // The subject is folded over two lines, and the fold lies between two encoded words, so it
    // must vanish like a blank there. The attachment's name joins two sets as well and ends in a
    // plain ".pdf" directly after the last word.
    MessageWindow window(
        "From: =?ISO-8859-2?Q?Ond=F8ej_Ku=E8era?= <ondrej@example.org>\r\n"
        "Subject: =?UTF-8?Q?cr=C3=A8me_br=C3=BBl=C3=A9e,_?= =?ISO-8859-2?Q?P=F8=EDli=B9,_?=\r\n"
        " =?KOI8-R?B?8s/T08nRLCA=?= =?ISO-2022-JP?B?GyRCJEskTyQtGyhC?=\r\n"
        "Date: Tue, 05 Mar 2002 10:20:30 +0100\r\n"
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nDobr\xC3\xBD den.\r\n"
        "--b\r\nContent-Type: application/pdf; name=\"=?UTF-8?Q?p=C5=99ehled?= =?KOI8-R?Q?_=F2?=.pdf\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n");
    window.show();
    QApplication::processEvents();
    QStringList fields;
    for (QLineEdit *line : window.findChildren<QLineEdit *>())
        fields.append(line->text());
    EXPECT_TRUE(fields.contains(QStringLiteral("cr\u00e8me br\u00fbl\u00e9e, P\u0159\u00edli\u0161, "
                                               "\u0420\u043e\u0441\u0441\u0438\u044f, \u306b\u306f\u304d")))
        << fields.join(" | ").toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("Ond\u0159ej Ku\u010dera <ondrej@example.org>")));
    // The date stays as written, with its own +0100, and is not turned into the user's time zone
    // or format.
    EXPECT_TRUE(fields.contains(QStringLiteral("Tue, 05 Mar 2002 10:20:30 +0100")));
    ASSERT_EQ(window.attachmentList()->count(), 1);
    // The blank in the name comes from the underscore inside the second word; the one between the
    // two words is dropped.
    EXPECT_EQ(window.attachmentList()->item(0)->text(), QStringLiteral("p\u0159ehled \u0420.pdf"));
    EXPECT_TRUE(SaveViewerScreenshot(window, "message-window-mixed-charsets.png"));
}
