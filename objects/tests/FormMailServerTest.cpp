// The published e-mail form under PHP's built-in server, its mails caught by
// a stand-in for sendmail: what a good post sends and where it leads, and
// that a post the page's validator would stop, a forged one, or one that
// tries to reach more recipients or to run code sends nothing.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "Cp1252.h"
#include "FormFixtures.h"
#include "FormMailPeer.h"
#include "FormObject.h"
#include "Pages.h"
#include "PhpServer.h"
#include "ProcessRunner.h"
#include "SiteTestPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using Kind = BuildContext::Kind;

// Holds the page name pg003 and the object key 8_01 that SetUp() chooses, so the three have to
// change together. It is relative to the server's base address.
const QString Script = QStringLiteral("res/mail_pg003_8_01.php");

using namespace FormMailPeer;

// The form of the tests: a required name, a required address that gets the
// confirmation, a text area, a required list, check boxes and the
// conditions; it leads to a page of the site.
class FormMailServer : public ObjectBuildFixture
{
protected:
    // Builds the project only in memory: nothing is written out until a test calls publish(). A
    // test can therefore change `form` first and publish its own variant.
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so a machine without PHP
        // gets this one message instead of a string of failed requests.
        ASSERT_FALSE(ProcessRunner::tool("php").isEmpty()) << "php is not installed";
        setColumnWidth(500);
        Page &page = AddPage(site, "pg003", "menu", 0, "Contatti");
        page.setCols(2);
        AddPage(site, "pg002", "menu", 1, "Grazie");
        auto object = std::make_unique<FormObject>();
        object->setKey("8_01");
        object->setFilled(true);
        object->setPage(&page);
        // Taken before the move below empties `object`. From then on the page's object list holds
        // the form, and this plain pointer only lets the tests reach it.
        form = object.get();
        page.Objects().Add(std::move(object));

        form->setMailTo("info@esempio.it");
        form->setSubject("Richiesta dal sito");
        form->setMsg("Grazie\r\nLo staff");
        form->setPageToJump("pg002");
        FormFieldItem mail = field("E-mail", FormFieldText, true);
        mail.setMail(true);
        FormFieldItem notes = field("Note", FormFieldText, false);
        notes.setRows(4);
        // The order here gives the posted names, counted from 1: Nome is Itm_1, E-mail Itm_2, Note
        // Itm_3, Città Itm_4, and the boxes of Gusti Itm_5_sub_1 (Dolce) and Itm_5_sub_2 (Salato).
        // ListItem() counts from 0, so ListItem()[3] is the field posted as Itm_4. Inserting a
        // field shifts every name after it in goodPost() and in the cases.
        form->setListItem({field("Nome", FormFieldText, true), mail, notes,
                           field("Città", FormFieldList, true, {"Roma", "Milano"}),
                           field("Gusti", FormFieldMultipleChoice, false, {"Dolce", "Salato"})});
        form->setAcceptEnable(true);
        form->setUserEmail(true);
        // Counts the address fields only, not all fields: 0 selects E-mail although it stands
        // second in the list. With 1 there is no such field, and a later test expects no
        // confirmation then.
        form->setUserEmailIndex(0);
        form->setUserSubject("Conferma è arrivata");
        form->setUserMsg("Abbiamo ricevuto\r\ni tuoi dati.");
        form->setAlsoData(true);

        // Has to come before server(), which hands this path to PHP as its sendmail_path. What the
        // program catches ends up in `mails`, where sent() looks for it.
        sendmail = writeSendmail(mails);
    }

    // Writes the form as it stands now, so call it after the last change to `form` and again after
    // each later one. A running server need not be restarted, because it serves the same output
    // folder. The ASSERT macros need a void function, and a failure in them leaves publish(), not
    // the test that called it.
    void publish()
    {
        site.setBuildTest(false);
        ASSERT_TRUE(build(*form, Kind::Export));
        ASSERT_TRUE(context->failures().isEmpty()) << context->failures().join(", ").toStdString();
    }

    // Starts a server over the published folder and keeps it in m_server, which request() and
    // post() need. An empty path selects the program written by SetUp(); another path lets a test
    // choose how the sending of mail turns out.
    PhpServer &server(const QString &sendmailPath = QString())
    {
        // Without the opcode cache, which may keep serving a script that a
        // test rebuilt within the same second.
        m_server = std::make_unique<PhpServer>(
            out.path(), QString(),
            QStringList{"sendmail_path=" + (sendmailPath.isEmpty() ? sendmail : sendmailPath), "opcache.enable=0"});
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The log tells why PHP did not start.
        EXPECT_FALSE(m_server->base().isEmpty()) << m_server->log().toStdString();
        return *m_server;
    }

    // A null body makes a GET, any other body a POST. Requests of one test share one cookie file,
    // as those of one browser would. m_server is dereferenced unchecked, so server() must have
    // run.
    Response request(const QString *body) const
    {
        return FormMailPeer::request(m_server->base() + Script, m_jar.filePath("cookie"), body);
    }

    // Windows-1252 is the default because it is the site's character set, the one a browser would
    // use for this form.
    Response post(const Post &fields, Encoding encoding = Encoding::Windows1252) const
    {
        const QString body = encoded(fields, encoding);
        return request(&body);
    }

    // Reading also takes the mails away: after five posts it gives 5, and after a refused sixth it
    // gives 0, not 5 again. Each call thus counts only what was sent since the one before, and
    // tests that loop over cases rely on it.
    QList<Mail> sent() { return FormMailPeer::sent(mails); }

    // A post that the page's validator lets through.
    static Post goodPost()
    {
        // A browser posts only the boxes that are ticked, so Itm_5_sub_2 is absent here. A list or
        // a box posts the text of its option, which must be one the form offers.
        return {{"Itm_1", "Mario Rossi"},
                {"Itm_2", "mario@esempio.it"},
                {"Itm_3", "Riga uno\r\nRiga due"},
                {"Itm_4", "Milano"},
                {"Itm_5_sub_1", "Dolce"},
                {"accept", "1"}};
    }

    // Not owned: the object belongs to the page, so it must not be deleted here.
    FormObject *form = nullptr;
    TestFolder mails;
    QString sendmail;
    // Empty until server() is called. Members are destroyed in reverse order, so the server goes
    // before `mails`, the folder its mail is caught in.
    std::unique_ptr<PhpServer> m_server;
    QTemporaryDir m_jar;
};

// The data part of the owner's mail for goodPost(), so both change together. CR LF typed in the
// text area arrives as a plain line feed. Check boxes get one line per option, indented by three
// spaces: Dolce was ticked, and Salato, which was not, leaves a line of three spaces alone.
const QString Data = "Nome: Mario Rossi\n"
                     "E-mail: mario@esempio.it\n"
                     "Note: Riga uno\nRiga due\n"
                     "Città: Milano\n"
                     "Gusti:\n   Dolce\n   \n";

TEST_F(FormMailServer, AGoodPostMailsTheDataAndTheConfirmationAndLeadsToTheConfirmationPage)
{
    publish();
    server();
    const Response response = post(goodPost());
    // With 303 the browser fetches the next page by GET, so reloading that page does not post the
    // form again.
    EXPECT_EQ(response.status, 303) << response.body.toStdString();
    EXPECT_EQ(response.location, "../pg002.html") << "the page beside \"res\"";

    const QList<Mail> list = sent();
    // Fatal, because list[0] and list[1] are read below. The order is part of what is tested:
    // first the owner's mail with the data, then the visitor's confirmation.
    ASSERT_EQ(list.size(), 2);
    const Mail &data = list[0];
    EXPECT_EQ(data.headers.value("to"), "info@esempio.it");
    // The sender is the site's own address in both mails; the visitor's address appears in the
    // data and as the recipient of the confirmation.
    EXPECT_EQ(data.headers.value("from"), "info@esempio.it");
    EXPECT_EQ(data.headers.value("subject"), "Richiesta dal sito");
    EXPECT_EQ(data.headers.value("content-type"), "text/plain; charset=windows-1252");
    EXPECT_EQ(data.headers.value("mime-version"), "1.0");
    EXPECT_FALSE(data.headers.contains("bcc"));
    EXPECT_FALSE(data.headers.contains("cc"));
    // The form's message comes first with its CR LF turned into a line feed, then an empty line,
    // then the fields.
    EXPECT_EQ(data.body, "Grazie\nLo staff\n\n" + Data);

    const Mail &confirmation = list[1];
    EXPECT_EQ(confirmation.headers.value("to"), "mario@esempio.it");
    EXPECT_EQ(confirmation.headers.value("from"), "info@esempio.it");
    // Not ASCII: encoded as a header word in the site's character set.
    EXPECT_EQ(confirmation.headers.value("subject"),
              "=?windows-1252?B?" + QString::fromLatin1(Cp1252::encode("Conferma è arrivata").toBase64()) + "?=");
    // The author's lines only, though the form asks for the data too:
    // whoever typed the address, the site mails him nothing he typed.
    EXPECT_EQ(confirmation.body, "Abbiamo ricevuto\ni tuoi dati.\n");
}

// The form asks the browser for the site's character set, but a client
// that goes by a server announcing UTF-8 posts in UTF-8: every field
// reaches the mail in the character set the mail declares, whichever came.
TEST_F(FormMailServer, AccentedLettersReachTheMailWholeInEitherCharacterSet)
{
    // An accented option checks the comparison as well as the mail: à is the single byte E0 in
    // Windows-1252 but C3 A0 in UTF-8, and both must match the same option, or the post would be
    // refused as not coming from the form.
    form->ListItem()[3].setSubItem({"Roma", "Citt\u00e0 di Castello"});
    publish();
    server();
    // The euro sign is in Windows-1252 but not in ISO 8859-1, so mixing up those two would show
    // here.
    const QString typed = QString::fromUtf8("Caff\u00e8 \u20ac gi\u00e0");
    struct Case
    {
        const char *name;
        Encoding encoding;
        QString typed;
        QString mailed;
    };
    // The arrow in the last case is U+2192, which is 8594 in decimal, hence the &#8594; expected
    // in the mail.
    const QList<Case> cases{
        {"Windows-1252", Encoding::Windows1252, typed, typed},
        {"UTF-8", Encoding::Utf8, typed, typed},
        // As a browser posting in Windows-1252 writes a character it lacks.
        {"UTF-8 beyond Windows-1252", Encoding::Utf8, typed + QString::fromUtf8(" \u2192"), typed + " &#8594;"},
    };
    for (const Case &c : cases) {
        const Post sent = with(with(with(goodPost(), "Itm_1", c.typed), "Itm_3", c.typed + "\r\n" + c.typed),
                               "Itm_4", QString::fromUtf8("Citt\u00e0 di Castello"));
        const Response response = post(sent, c.encoding);
        EXPECT_EQ(response.status, 303) << c.name << ": " << response.body.toStdString();
        // Needs its qualified name because the local post `sent` hides the fixture's method in
        // this loop.
        const QList<Mail> list = FormMailPeer::sent(mails);
        ASSERT_EQ(list.size(), 2) << c.name;
        EXPECT_EQ(list[0].headers.value("content-type"), "text/plain; charset=windows-1252");
        EXPECT_TRUE(list[0].body.contains("Nome: " + c.mailed + "\n")) << c.name << ": " << list[0].body.toStdString();
        EXPECT_TRUE(list[0].body.contains("Note: " + c.mailed + "\n" + c.mailed + "\n")) << c.name;
        EXPECT_TRUE(list[0].body.contains(QString::fromUtf8("Citt\u00e0: Citt\u00e0 di Castello\n"))) << c.name;
    }
}

TEST_F(FormMailServer, TheConfirmationCarriesNothingTheVisitorTyped)
{
    publish();
    server();
    const QString spam = "Compra ora su http://spam.example";
    ASSERT_EQ(post(with(with(goodPost(), "Itm_1", spam), "Itm_2", "vittima@esempio.it")).status, 303);
    const QList<Mail> list = sent();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].headers.value("to"), "vittima@esempio.it");
    // Checked together with the owner's mail below: the text has to be absent here and present
    // there, which shows that the post was really handled and not just dropped.
    EXPECT_FALSE(list[1].body.contains("spam") || list[1].headers.value("subject").contains("spam"))
        << list[1].body.toStdString();
    EXPECT_TRUE(list[0].body.contains(spam)) << "the owner still gets the data";
}

TEST_F(FormMailServer, WithoutTheDataOrAConfirmationAddressTheConfirmationChanges)
{
    form->setAlsoData(false);
    publish();
    server();
    ASSERT_EQ(post(goodPost()).status, 303);
    QList<Mail> list = sent();
    ASSERT_EQ(list.size(), 2);
    // The same body as in the first test, where the form asked for the data too.
    EXPECT_EQ(list[1].body, "Abbiamo ricevuto\ni tuoi dati.\n");

    // The address field is optional now and left empty: the data only.
    form->ListItem()[1].setNeeded(false);
    publish();
    ASSERT_EQ(post(with(goodPost(), "Itm_2", "")).status, 303);
    list = sent();
    // An empty address passes once the field is optional, but leaves nobody to confirm to, so only
    // the owner's mail goes out.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].headers.value("to"), "info@esempio.it");

    // No field with the chosen position: the confirmation is left out.
    form->ListItem()[1].setNeeded(true);
    form->setUserEmailIndex(1);
    publish();
    ASSERT_EQ(post(goodPost()).status, 303);
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(FormMailServer, WhatTheVisitorTypesReachesTheMailAsTypedAndRunsNothing)
{
    publish();
    server();
    // Each piece is special somewhere: $x and {${...}} expand in a double-quoted PHP string, the
    // quote and backslashes end or escape a single-quoted one, ?> leaves PHP code, and a
    // formatting function would fill in %s.
    const QString typed = "$x {${phpinfo()}} ' \\ \\' ?> <?php echo 1; ?> \" & %s";
    const Response response =
        post(with(with(goodPost(), "Itm_1", typed), "Itm_3", "<?php system('id'); ?>\r\n${PATH}"));
    EXPECT_EQ(response.status, 303);
    const QList<Mail> list = sent();
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].body.contains("Nome: " + typed + "\n")) << list[0].body.toStdString();
    EXPECT_TRUE(list[0].body.contains("Note: <?php system('id'); ?>\n${PATH}\n"));
    // "PHP Version" stands in the output of phpinfo() and "uid=" in that of the id command, so
    // either one would mean that typed text had been run.
    for (const Mail &mail : list)
        EXPECT_FALSE(mail.body.contains("PHP Version") || mail.body.contains("uid=")) << mail.body.toStdString();
    EXPECT_FALSE(response.body.contains("PHP Version"));
}

TEST_F(FormMailServer, TheProjectsTextsReachTheMailAsTypedWhateverTheyHold)
{
    // Unlike a visitor's text, these strings are written into the published script when it is
    // built, so wrong quoting would break or change the script itself. The \\n is a backslash and
    // an n, and must not become a line break.
    const QString hostile = "Costo $x {${phpinfo()}} 'a' \\n \\ ?> fine";
    form->setSubject(hostile);
    form->setMsg(hostile + "\r\n" + hostile);
    form->ListItem()[0].setDescription(hostile);
    publish();
    server();
    ASSERT_EQ(post(goodPost()).status, 303);
    const QList<Mail> list = sent();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].headers.value("subject"), hostile);
    EXPECT_TRUE(list[0].body.startsWith(hostile + "\n" + hostile + "\n\n" + hostile + ": Mario Rossi\n"))
        << list[0].body.toStdString();
}

TEST_F(FormMailServer, PostsTheValidatorWouldStopOrNoBrowserSendsSendNothing)
{
    publish();
    server();
    const Post good = goodPost();
    struct Case
    {
        const char *name;
        Post post;
        const char *says;
    };
    // The expected texts fall into two kinds. What a visitor can put right names the problem, such
    // as an empty value, a bad address or refused conditions; what the form itself could not have
    // posted gets "non provengono". So "-" for the city counts as not chosen, while "Napoli",
    // which is no option, counts as foreign. PHP turns a name ending in [] into an array, which is
    // how the list cases reach the script.
    const QList<Case> cases{
        {"no name", with(good, "Itm_1", ""), "Valore mancante per il campo 'Nome'"},
        {"name missing", without(good, "Itm_1"), "Valore mancante per il campo 'Nome'"},
        {"no address", with(good, "Itm_2", ""), "Indirizzo e-mail non valido per il campo 'E-mail'"},
        {"address without @", with(good, "Itm_2", "mario.esempio.it"), "Indirizzo e-mail non valido"},
        {"address without a domain", with(good, "Itm_2", "mario@esempio"), "Indirizzo e-mail non valido"},
        {"dot in the name only", with(good, "Itm_2", "mario.rossi@esempio"), "Indirizzo e-mail non valido"},
        {"$x as address", with(good, "Itm_2", "$x"), "Indirizzo e-mail non valido"},
        {"code as address", with(good, "Itm_2", "{${phpinfo()}}"), "Indirizzo e-mail non valido"},
        {"quote as address", with(good, "Itm_2", "'"), "Indirizzo e-mail non valido"},
        {"backslash as address", with(good, "Itm_2", "\\"), "Indirizzo e-mail non valido"},
        {"?> as address", with(good, "Itm_2", "?>"), "Indirizzo e-mail non valido"},
        {"code in an address", with(good, "Itm_2", "{${phpinfo()}}@esempio.it"), "Indirizzo e-mail non valido"},
        {"second recipient", with(good, "Itm_2", "mario@esempio.it, spam@esempio.it"), "Indirizzo e-mail non valido"},
        {"second recipient by semicolon", with(good, "Itm_2", "mario@esempio.it;spam@esempio.it"),
         "Indirizzo e-mail non valido"},
        {"quoted second recipient", with(good, "Itm_2", "\"mario,spam\"@esempio.it"), "Indirizzo e-mail non valido"},
        {"named recipient", with(good, "Itm_2", "Mario <mario@esempio.it>"), "Indirizzo e-mail non valido"},
        {"header in the address", with(good, "Itm_2", "mario@esempio.it\r\nBcc: spam@esempio.it"), "non provengono"},
        {"line feed in the address", with(good, "Itm_2", "mario@esempio.it\nCc: spam@esempio.it"), "non provengono"},
        {"line break in a line", with(good, "Itm_1", "Mario\r\nBcc: spam@esempio.it"), "non provengono"},
        {"control character", with(good, "Itm_1", QString("Mario") + QChar(0) + "x"), "non provengono"},
        {"list as value", with(without(good, "Itm_1"), "Itm_1[]", "Mario"), "non provengono"},
        {"list of boxes", with(good, "Itm_5_sub_2[]", "Salato"), "non provengono"},
        {"line break in a box", with(good, "Itm_5_sub_2", "Salato\r\nBcc: x@esempio.it"), "non provengono"},
        {"city not chosen", with(good, "Itm_4", "-"), "Valore mancante per il campo 'Città'"},
        {"city not among the options", with(good, "Itm_4", "Napoli"), "non provengono"},
        {"box not its option", with(good, "Itm_5_sub_1", "Amaro"), "non provengono"},
        {"box of the other option", with(good, "Itm_5_sub_1", "Salato"), "non provengono"},
        {"city missing", without(good, "Itm_4"), "Valore mancante per il campo 'Città'"},
        {"conditions refused", with(good, "accept", "0"), "necessario accettare le condizioni"},
        {"conditions not answered", without(good, "accept"), "necessario accettare le condizioni"},
        {"conditions as list", with(without(good, "accept"), "accept[]", "1"), "necessario accettare le condizioni"},
    };
    for (const Case &c : cases) {
        const Response response = post(c.post);
        EXPECT_EQ(response.status, 400) << c.name;
        EXPECT_TRUE(response.location.isEmpty()) << c.name;
        // The page shows its messages escaped for HTML. toHtmlEscaped() leaves apostrophes alone
        // while PHP writes them as &#039;, so they are replaced by hand: 'Nome' becomes
        // &#039;Nome&#039;.
        EXPECT_TRUE(response.body.contains(QString::fromUtf8(c.says).toHtmlEscaped().replace("'", "&#039;")))
            << c.name << ": " << response.body.toStdString();
        // Also clears the folder, so that a mail sent by one case cannot be blamed on the next.
        EXPECT_EQ(sent().size(), 0) << c.name;
    }
    // After all of them a good post still goes through: none was counted.
    EXPECT_EQ(post(good).status, 303);
    EXPECT_EQ(sent().size(), 2);
}

TEST_F(FormMailServer, OnlyAPostIsTakenAndUnknownFieldsAreIgnored)
{
    publish();
    server();
    const Response get = request(nullptr);
    EXPECT_EQ(get.status, 405);
    EXPECT_TRUE(get.body.contains("solo i dati inviati dal modulo"));
    EXPECT_EQ(sent().size(), 0);

    Post extra = goodPost();
    // The form has five fields, so Itm_9 belongs to none of them. The owner's mail must equal that
    // of a plain good post, to the letter.
    extra << std::pair<QString, QString>{"Itm_9", "Bcc: spam@esempio.it"}
          << std::pair<QString, QString>{"UserData", "iniettato"} << std::pair<QString, QString>{"mail_to", "spam@esempio.it"};
    EXPECT_EQ(post(extra).status, 303);
    const QList<Mail> list = sent();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].headers.value("to"), "info@esempio.it");
    EXPECT_EQ(list[0].body, "Grazie\nLo staff\n\n" + Data) << "nothing of the unknown fields";
}

TEST_F(FormMailServer, AnAddressMaySendOnlyAFewFormsInAWhile)
{
    // Without the confirmation each post sends one mail, so five accepted posts give exactly five.
    form->setUserEmail(false);
    publish();
    PhpServer &php = server();
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(post(goodPost()).status, 303) << n;
    EXPECT_EQ(sent().size(), 5);
    // The sixth post within the period is the first to be refused. Tests that post more than five
    // good forms to one published site would run into the same limit.
    const Response refused = post(goodPost());
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.body.contains("troppi moduli"));
    EXPECT_EQ(sent().size(), 0);
    php.emptyTemporaryFolder();
    EXPECT_EQ(post(goodPost()).status, 429) << "the count lives in the site's own folder, not the shared one";

    // A folder only PHP's user may enter, whose records no request shows.
    const QFileInfo records(out.file("res/qx_data"));
    ASSERT_TRUE(records.isDir());
    // Keeps only the group and other bits of the permissions and expects none of them to be set;
    // the owner's bits are left out of the comparison.
    EXPECT_EQ(records.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(out.file("res/qx_data/form_posts.php")));
    QTemporaryDir jar;
    const ProcessRunner::Outcome shown = ProcessRunner::run(
        ProcessRunner::tool("php"), {PhpHttpClient::script(), m_server->base() + "res/qx_data/form_posts.php", jar.filePath("c")});
    EXPECT_FALSE(shown.out.contains("127.0.0.1")) << shown.out.toStdString();
}

TEST_F(FormMailServer, ACountThatCannotBeKeptSendsNothing)
{
    publish();
    server();
    // A folder where the record should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(out.file("res/qx_data/form_posts.php")));
    const Response refused = post(goodPost());
    // When the count cannot be kept the form refuses the post, rather than sending it uncounted.
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.body.contains("non può essere inviato in questo momento")) << refused.body.toStdString();
    EXPECT_EQ(sent().size(), 0);
}

// Each field holds at most 1 KB on one line and 64 KB in a text area; a post
// larger than PHP takes is told so, not that a value is missing.
TEST_F(FormMailServer, ValuesAndPostsOverTheirLimitsSendNothing)
{
    publish();
    server();
    struct Case
    {
        const char *name;
        Post post;
        int status;
    };
    // Each pair stands on both sides of a limit: 1024 and 65536 letters pass, one more is refused.
    // The letter a takes one byte, so letters and bytes are the same number here.
    const QList<Case> cases{
        {"a line of 1 KB", with(goodPost(), "Itm_1", QString(1024, 'a')), 303},
        {"a line over 1 KB", with(goodPost(), "Itm_1", QString(1025, 'a')), 413},
        {"a text area of 64 KB", with(goodPost(), "Itm_3", QString(65536, 'a')), 303},
        {"a text area over 64 KB", with(goodPost(), "Itm_3", QString(65537, 'a')), 413},
    };
    for (const Case &c : cases) {
        const Response response = post(c.post);
        EXPECT_EQ(response.status, c.status) << c.name << ": " << response.body.toStdString();
        if (c.status == 413) {
            EXPECT_TRUE(response.body.contains("troppo lungo")) << c.name;
        }
        EXPECT_EQ(sent().size(), c.status == 303 ? 2 : 0) << c.name;
    }

    // Ends the old server first. A plain assignment would start the new one before destroying the
    // old, and both would run for a moment.
    m_server.reset();
    m_server = std::make_unique<PhpServer>(out.path(), QString(),
                                           QStringList{"sendmail_path=" + sendmail, "post_max_size=16K"});
    // 40000 letters exceed the 16K (16384 bytes) of post_max_size but not the 65536 of a text
    // area, so only PHP's own limit can cause the refusal. PHP then hands the script no fields at
    // all, which could be mistaken for a form left empty.
    const Response tooLarge = post(with(goodPost(), "Itm_3", QString(40000, 'a')));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_TRUE(tooLarge.body.contains("troppo grandi")) << tooLarge.body.toStdString();
    EXPECT_EQ(sent().size(), 0);
}

TEST_F(FormMailServer, AMailThatCannotGoOutIsNoSuccess)
{
    publish();
    // This program takes no mail and exits with a failure code, which makes PHP's mail() return
    // false.
    server(QStringLiteral("/bin/false"));
    const Response response = post(goodPost());
    EXPECT_EQ(response.status, 500);
    // The visitor must not be led to the thank-you page when nothing was sent.
    EXPECT_TRUE(response.location.isEmpty());
    EXPECT_TRUE(response.body.contains("Non è stato possibile inviare i dati")) << response.body.toStdString();
}

TEST_F(FormMailServer, TheEngineAloneDoesNothing)
{
    publish();
    server();
    QTemporaryDir jar;
    // Posts straight to the shared script in "res", without going through the page's own one. The
    // arguments are the address, the cookie file and the body.
    const ProcessRunner::Outcome call = ProcessRunner::run(
        ProcessRunner::tool("php"), {PhpHttpClient::script(), m_server->base() + "res/formmail.php", jar.filePath("c"), "a=1"});
    EXPECT_TRUE(call.out.startsWith("STATUS 200\n")) << call.out.toStdString();
    EXPECT_TRUE(call.out.endsWith("\n")) << "an empty page";
    // Four line feeds give five pieces, the last one empty because the output ends in a line feed.
    // A page that printed a further line would raise the number.
    EXPECT_EQ(call.out.split('\n').size(), 5);
    EXPECT_EQ(sent().size(), 0);
}

} // namespace
