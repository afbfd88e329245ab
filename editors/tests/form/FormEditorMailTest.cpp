// A form designed through the form editor's own controls, with the texts a
// user might type or paste (quotes, "$", "{", line breaks), then published
// and posted to under PHP's built-in server with sendmail replaced by a
// recorder: the script is valid PHP, a good post mails the author's address
// and nobody else, and a hostile post mails nothing at all.

#include "FormEditor.h"

#include "BuildContext.h"
#include "BuildTestSite.h"
#include "CurrentFolder.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "FormFieldWindow.h"
#include "InputDialog.h"
#include "NumberBox.h"
#include "PhpServer.h"
#include "PlainTextBox.h"
#include "ProcessRunner.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "FormMailPeer.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The path holds both as a URL below the server's base in post() and as a file below the output
// folder in the lint loop. It contains the key "8_00" that the form is placed under, so changing
// one means changing the other.
const QString Script = QStringLiteral("res/mail_home_8_00.php");
const QString Author = QStringLiteral("autore@esempio.it");

using namespace FormMailPeer;

class FormEditorMailTest : public EditorHostFixture
{
protected:
    // Prepares what the rest relies on: the author's address must be set before design() opens the
    // editor, which expects to find it in the recipient box. The page "Grazie" is the one picked
    // by title there and reached as ../pg002.html after a good post.
    FormEditorMailTest()
    {
        RegisterEditors();
        site().setAuthorEmail(Author);
        QDir(out.path()).mkpath(QStringLiteral("res"));
        QDir(out.path()).mkpath(QStringLiteral("images"));
        setColumnWidth(400);
        AddPage(site(), QStringLiteral("pg002"), Page::TopLevelKey, 0, QStringLiteral("Grazie"));
        sendmail = writeSendmail(mails);
    }

    static void click(QWidget &button) { QTest::mouseClick(&button, Qt::LeftButton); }

    // Goes through the clipboard and the widget's own paste(), so the text meets the same handling
    // as a user's paste. A box that is neither a QLineEdit nor a PlainTextBox makes the reference
    // cast throw std::bad_cast.
    static void paste(QWidget &box, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        if (auto *line = qobject_cast<QLineEdit *>(&box))
            line->paste();
        else
            dynamic_cast<PlainTextBox &>(box).paste();
    }

    // The next input box gets typed (or, with pasted, pasted) text and Ok.
    void answer(const QString &text, bool pasted = false)
    {
        // The text is captured by value because the script runs later, when the input box opens,
        // and answer() has returned by then.
        prompter.scriptDialog([text, pasted](QDialog &dialog) {
            auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("text"));
            if (pasted)
                paste(*box, text);
            else
                QTest::keyClicks(box, text);
            click(*dialog.findChild<QWidget *>(QStringLiteral("ok")));
        });
    }

    // The next field dialog: caption typed, kind, flags, rows, and answers
    // added through the input box (scripted by the caller, in order).
    void fieldDialog(const QString &caption, int type, bool needed, bool mail, int answers = 0,
                     const QString &rows = QString())
    {
        // Captures copies for the same reason as answer(): the dialog opens only when the caller
        // clicks the editor's add button. The type is used directly as the index in the list of
        // kinds.
        prompter.scriptDialog([=](QDialog &dialog) {
            auto &field = dynamic_cast<FormFieldWindow &>(dialog);
            QTest::keyClicks(&field.descriptionBox(), caption);
            field.typeList().setCurrentIndex(type);
            field.neededBox().setChecked(needed);
            field.mailBox().setChecked(mail);
            // Each click opens an input box that takes the next queued script, so the caller must
            // queue as many answer() calls as it asks for here before opening the dialog.
            for (int i = 0; i < answers; ++i)
                click(field.addButton());
            // An empty text leaves the number the dialog came with. Otherwise the old number is
            // selected first, so that the typed digits replace it instead of joining it.
            if (!rows.isEmpty()) {
                field.rowsBox().box().selectAll();
                QTest::keyClicks(&field.rowsBox().box(), rows);
            }
            click(field.okButton());
        });
    }

    // Designs the form of the tests through the editor and stores it.
    void design()
    {
        FormEditor *editor = open<FormEditor>(form);
        ASSERT_NE(editor, nullptr);
        fieldDialog(QStringLiteral("Nome {e} $cognome 'detto'"), FormFieldText, true, false);
        click(editor->addButton());
        fieldDialog(QStringLiteral("E-mail"), FormFieldText, true, true);
        click(editor->addButton());
        // The queue follows the order of opening: first the field dialog, then the three input
        // boxes that its own add button brings up. Swapping these lines would hand a script to the
        // wrong dialog.
        fieldDialog(QStringLiteral("Provincia"), FormFieldList, true, false, 3);
        answer(QStringLiteral("L'Aquila"));
        answer(QStringLiteral("$HOME {x}\r\n"), true);
        answer(QStringLiteral("Altro / boh"));
        click(editor->addButton());
        fieldDialog(QStringLiteral("Note"), FormFieldText, false, false, 0, QStringLiteral("3"));
        click(editor->addButton());
        ASSERT_EQ(form.ListItem().size(), 0u) << "nothing reaches the object before Ok";

        QTest::mouseClick(&editor->panelButton(FormEditor::SettingsPanel), Qt::LeftButton);
        prompter.scriptDialog([](QDialog &picker) {
            auto &tree = *picker.findChild<QTreeWidget *>(QStringLiteral("tvwMenu"));
            tree.setCurrentItem(tree.findItems(QStringLiteral("Grazie"), Qt::MatchExactly | Qt::MatchRecursive).first());
            click(*picker.findChild<QPushButton *>(QStringLiteral("ok")));
        });
        click(editor->pageButton());

        // A second recipient pasted after the author's address, line break
        // and all, leaves one text that is no address: Ok is refused.
        QLineEdit &mailTo = editor->mailToBox();
        EXPECT_EQ(mailTo.text(), Author) << "the author's address to start with";
        // Puts the cursor after the address with nothing selected, so that the paste extends the
        // address and cannot replace it.
        mailTo.end(false);
        paste(mailTo, QStringLiteral("\r\nBcc: spia@altro.it"));
        EXPECT_EQ(mailTo.text(), Author + QStringLiteral("Bcc:spia@altro.it"));
        EXPECT_FALSE(ok());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().at(0).text, GetResText(1005));
        mailTo.selectAll();
        QTest::keyClicks(&mailTo, Author);

        QTest::keyClicks(&editor->subjectBox(), QStringLiteral("Richiesta $nome {x} 'ok' \"citato\""));
        QTest::keyClicks(&editor->messageBox(), QStringLiteral("Grazie"));
        QTest::keyClick(&editor->messageBox(), Qt::Key_Return);
        // The C++ literal types a backslash and an "n". The box drops the backslash, which is why
        // the stored message ends in "{$x} n".
        QTest::keyClicks(&editor->messageBox(), QStringLiteral("${PATH} {$x} \\n"));
        editor->acceptCheck().setChecked(true);
        QTest::keyClicks(&editor->acceptTitleBox(), QStringLiteral("Privacy $1"));
        paste(editor->acceptBox(), QStringLiteral("Accetto {tutto}\r\n<script>"));
        editor->userEmailCheck().setChecked(true);
        // Only "E-mail" was given the mail flag, so it is the one choice in the list. Its stored
        // index is 0 although it is the second field of the form.
        EXPECT_EQ(editor->userEmailList().currentText(), QStringLiteral("E-mail"));
        QTest::keyClicks(&editor->userSubjectBox(), QStringLiteral("Conferma {ok}"));
        QTest::keyClicks(&editor->userMessageBox(), QStringLiteral("Ciao $nome"));
        editor->alsoDataCheck().setChecked(true);
        ASSERT_TRUE(ok());
    }

    // Runs twice in the test, the second time over the files of the first, while the PHP server is
    // already up.
    void publish()
    {
        site().setBuildTest(false);
        BuildContext context(out.path(), BuildContext::Kind::Export);
        ASSERT_TRUE(form.Build_HTML(context));
        ASSERT_TRUE(context.failures().isEmpty()) << context.failures().join(", ").toStdString();
    }

    PhpServer &server()
    {
        // The server starts at the first post and is kept for the later ones. The opcode cache is
        // off so that a script published again is read afresh and not served from the earlier
        // compilation.
        if (!m_server)
            m_server = std::make_unique<PhpServer>(
                out.path(), QString(), QStringList{"sendmail_path=" + sendmail, "opcache.enable=0"});
        // EXPECT is used because gtest's ASSERT macros work only in functions returning void; the
        // log explains a server that did not start.
        EXPECT_FALSE(m_server->base().isEmpty()) << m_server->log().toStdString();
        return *m_server;
    }

    Response post(const Post &fields)
    {
        const QString body = encoded(fields);
        return request(server().base() + Script, jar.file(QStringLiteral("cookie")), &body);
    }

    // The test counts on each call giving only the mails recorded since the previous one: two
    // after the first good post, none after a hostile one, one at the end. The namespace must be
    // spelled out, as this member hides the function of the same name.
    QList<Mail> sent() { return FormMailPeer::sent(mails); }

    // The names Itm_1 to Itm_4 follow the order in which design() adds the fields, counted from 1,
    // and "accept" answers the conditions. Adding or moving a field in design() shifts these
    // numbers.
    static Post goodPost()
    {
        return {{QStringLiteral("Itm_1"), QStringLiteral("Mario")},
                {QStringLiteral("Itm_2"), QStringLiteral("mario@esempio.it")},
                {QStringLiteral("Itm_3"), QStringLiteral("L'Aquila")},
                {QStringLiteral("Itm_4"), QStringLiteral("Riga uno")},
                {QStringLiteral("accept"), QStringLiteral("1")}};
    }

    RenderHostScope renderHost;
    TestFolder out;
    // Members are built in this order, so the output folder has to come before the scope that
    // takes its path.
    CurrentFolderScope folderScope{out.path()};
    TestFolder mails;
    TestFolder jar;
    QString sendmail;
    // Declared after the folders and so destroyed before them: the server goes before the folder
    // it serves is removed.
    std::unique_ptr<PhpServer> m_server;
    FormObject &form = place<FormObject>(QStringLiteral("8_00"));
};

TEST_F(FormEditorMailTest, AFormDesignedWithAwkwardTextsMailsTheAuthorOnlyAndRefusesHostilePosts)
{
    ASSERT_FALSE(ProcessRunner::tool(QStringLiteral("php")).isEmpty()) << "php is not installed";
    design();
    // A failed ASSERT inside design() only leaves design(), so the test has to stop here itself.
    ASSERT_FALSE(HasFailure());

    // What the editor stored: the texts as they could be typed.
    ASSERT_EQ(form.ListItem().size(), 4u);
    EXPECT_EQ(form.ListItem()[0].Description(), QStringLiteral("Nome {e} $cognome 'detto'"));
    EXPECT_EQ(form.ListItem()[2].SubItem(), (QStringList{"L'Aquila", "$HOME {x}", "Altro / boh"}));
    EXPECT_EQ(form.ListItem()[3].Rows(), 3);
    EXPECT_EQ(form.MailTo(), Author);
    EXPECT_EQ(form.PageToJump(), QStringLiteral("pg002"));
    // The double quotes are gone while the single ones, "$" and the braces stay. The same text is
    // expected later in the mail's subject and in the reopened editor.
    EXPECT_EQ(form.Subject(), QStringLiteral("Richiesta $nome {x} 'ok' citato"));
    EXPECT_EQ(form.Msg(), QStringLiteral("Grazie\r\n${PATH} {$x} n"));
    EXPECT_EQ(form.AcceptMsg(), QStringLiteral("Accetto {tutto}\r\nscript"));
    EXPECT_EQ(form.UserEmailIndex(), 0);

    publish();
    EXPECT_TRUE(form.HTMLCode().contains(QStringLiteral("<option>Altro / boh</option>"))) << form.HTMLCode().toStdString();
    for (const QString &file : {Script, QStringLiteral("res/formmail.php")}) {
        // "php -l" parses a script without running it, so a quote or "$" from the texts that broke
        // the PHP syntax shows up here, before any post.
        const ProcessRunner::Outcome lint =
            ProcessRunner::run(ProcessRunner::tool(QStringLiteral("php")), {QStringLiteral("-l"), out.file(file)});
        EXPECT_TRUE(lint.succeeded()) << file.toStdString() << ": " << lint.out.toStdString() << lint.err.toStdString();
    }

    // A good post: the data to the author, the confirmation to the visitor.
    Response response = post(goodPost());
    // Status 303 sends the browser on with a GET. The location is relative to the script's own
    // folder res, hence the "../".
    EXPECT_EQ(response.status, 303) << response.body.toStdString();
    EXPECT_EQ(response.location, QStringLiteral("../pg002.html"));
    QList<Mail> list = sent();
    // The order counts below: the author's mail comes first, the visitor's confirmation second.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].headers.value(QStringLiteral("to")), Author);
    EXPECT_EQ(list[0].headers.value(QStringLiteral("from")), Author);
    EXPECT_EQ(list[0].headers.value(QStringLiteral("subject")), QStringLiteral("Richiesta $nome {x} 'ok' citato"));
    // The stored "\r\n" arrives as "\n", then a blank line separates the message from the data,
    // one "caption: value" per line. Only the start is compared, as the other fields follow.
    EXPECT_TRUE(list[0].body.startsWith(QStringLiteral("Grazie\n${PATH} {$x} n\n\nNome {e} $cognome 'detto': Mario\n")))
        << list[0].body.toStdString();
    EXPECT_EQ(list[1].headers.value(QStringLiteral("to")), QStringLiteral("mario@esempio.it"));
    EXPECT_EQ(list[1].headers.value(QStringLiteral("subject")), QStringLiteral("Conferma {ok}"));
    for (const Mail &mail : list) {
        EXPECT_FALSE(mail.headers.contains(QStringLiteral("cc")));
        EXPECT_FALSE(mail.headers.contains(QStringLiteral("bcc")));
    }

    // Hostile posts send nothing at all.
    const Post good = goodPost();
    // Each case starts from the good post and alters one field, so a refusal can be put down to
    // that field.
    const QList<std::pair<const char *, Post>> hostile{
        {"CR LF and a header in the visitor's address",
         with(good, QStringLiteral("Itm_2"), QStringLiteral("mario@esempio.it\r\nBcc: vittima@altro.it"))},
        {"a line feed in the visitor's address",
         with(good, QStringLiteral("Itm_2"), QStringLiteral("mario@esempio.it\nCc: vittima@altro.it"))},
        {"two visitor addresses",
         with(good, QStringLiteral("Itm_2"), QStringLiteral("mario@esempio.it, vittima@altro.it"))},
        {"a header after the name", with(good, QStringLiteral("Itm_1"), QStringLiteral("Mario\r\nBcc: vittima@altro.it"))},
        {"conditions refused", with(good, QStringLiteral("accept"), QStringLiteral("0"))},
        {"a required field left empty", with(good, QStringLiteral("Itm_1"), QString())},
    };
    for (const auto &[name, fields] : hostile) {
        SCOPED_TRACE(name);
        response = post(fields);
        // Only the redirect is ruled out; which status a refusal has is left open.
        EXPECT_NE(response.status, 303);
        EXPECT_TRUE(sent().isEmpty());
    }

    // Without the confirmation, a good post mails the author's address alone.
    FormEditor *editor = open<FormEditor>(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->subjectBox().text(), QStringLiteral("Richiesta $nome {x} 'ok' citato"));
    editor->userEmailCheck().setChecked(false);
    ASSERT_TRUE(ok());
    // Publishing again is needed because the change so far is only in the object, while the server
    // answers with the script on disk.
    publish();
    response = post(goodPost());
    EXPECT_EQ(response.status, 303) << response.body.toStdString();
    list = sent();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].headers.value(QStringLiteral("to")), Author);
}

} // namespace
