// The reserved area: its login page, its "config.php" (checked by PHP
// itself), its record and its copies.

#include "SiteBuildFixture.h"
#include "PasswordHash.h"
#include "ProcessRunner.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CurrentFolder.h"
#include "IniFile.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// ---------------------------------------------------------------- mail links

struct EmailCase
{
    const char *text;
    const char *linked;
};

class LinkEmails : public ::testing::TestWithParam<EmailCase>
{
};

TEST_P(LinkEmails, TurnsEachAddressIntoAMailLink)
{
    EXPECT_EQ(ReservedArea::LinkEmails(GetParam().text), GetParam().linked);
}

// The cases fix where an address ends: letters, digits, dots, hyphens and underscores belong to
// it, while blanks, commas, exclamation marks and angle brackets do not. Either side of the @ may
// be empty, so a lone @ is linked too. The search goes on right after a match: x@y@z gives x@y
// first, then @z from what is left.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkEmails,
    ::testing::Values(
        EmailCase{"Nessun indirizzo", "Nessun indirizzo"},
        EmailCase{"Scrivi a Mario.Rossi@Orto-1.it per entrare",
                  "Scrivi a <a href=\"mailto:Mario.Rossi@Orto-1.it\">Mario.Rossi@Orto-1.it</a> per entrare"},
        EmailCase{"a@b.it, c_d@e.it!", "<a href=\"mailto:a@b.it\">a@b.it</a>, <a href=\"mailto:c_d@e.it\">c_d@e.it</a>!"},
        EmailCase{"solo @ qui", "solo <a href=\"mailto:@\">@</a> qui"},
        EmailCase{"x@y@z", "<a href=\"mailto:x@y\">x@y</a><a href=\"mailto:@z\">@z</a>"},
        EmailCase{"<b>anna@orto.it</b>", "<b><a href=\"mailto:anna@orto.it\">anna@orto.it</a></b>"}));

// ---------------------------------------------------------------- the files

const char LoginTemplate[] = "<html><head></head><body>[QX_CONTENT]</body></html>";

class ReservedAreaTest : public ::testing::Test
{
protected:
    // The export writes config.php and two scripts into res, so the folder is made before any
    // build. The members already exist when this body runs, so output can be used.
    ReservedAreaTest() { QDir().mkpath(output.file("res")); }

    ReservedArea &area() { return site.PagesLocked(); }

    // What the build had to tell the person.
    SiteNotices build(bool test)
    {
        // The flag belongs to the site and also decides the extension of locked pages; it is put
        // back below so that a test build does not colour what a test does next.
        site.setBuildTest(test);
        // Must come before the context, which takes its output folder from the current folder at
        // that moment.
        CurrentFolderScope folder(output.path());
        BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
        area().Build_HTML(context, LoginTemplate);
        site.setBuildTest(false);
        return context.notices();
    }

    // What PHP makes of "config.php": the arrays, and for each account
    // whether the given password matches its hash.
    QJsonObject phpConfig(const QStringList &passwords)
    {
        // After the code, the arguments start at $argv[1] with the file, so the password for entry
        // $i of $pss is $argv[$i + 2]: the first password goes with the first account written, not
        // with account 0 of the area. A missing one is tried as the empty password.
        const ProcessRunner::Outcome php = ProcessRunner::run(
            ProcessRunner::tool("php"),
            QStringList{"-r",
                        "include $argv[1]; $ok = [];"
                        "foreach ($pss as $i => $h) $ok[] = password_verify($argv[$i + 2] ?? '', $h);"
                        "echo json_encode(['tses' => $tses, 'usr' => $usr, 'pss' => $pss, 'ok' => $ok]);",
                        output.file("res/config.php")}
                + passwords);
        // These do not stop the test, since the ASSERT forms cannot be used in a function that
        // returns a value. If PHP fails, the caller goes on with whatever could be parsed, which
        // is an empty object when the output is not JSON.
        EXPECT_TRUE(php.finished);
        EXPECT_EQ(php.exitCode, 0) << php.out.toStdString() << php.err.toStdString();
        return QJsonDocument::fromJson(php.out).object();
    }

    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder output;
    Site site;
};

TEST_F(ReservedAreaTest, LoginPageWithTheDefaultsByteForByte)
{
    // A test build is enough here, because the login page is written in both kinds of build.
    build(true);
    const QByteArray text = "font:8pt Tahoma; color:#000000; ";
    // A field's style is the text style with a border and background added. The button's style has
    // its own two colours, a blank after "border:" and no closing semicolon; the comparison is
    // exact, so these small differences count.
    const QByteArray field = text + "border:1px solid; background-color:#FFFFFF; ";
    const QByteArray button = "font:8pt Tahoma; color:#000000; background-color:#C0C0C0; border: 1px solid";
    // The form replaces the placeholder inside the template's body. The template ends without a
    // line break, so the last one is added by the build.
    const QByteArray expected = "<html><head></head><body>"
                                "<form method=\"post\" action=\"login.php\">\r\n"
                                "<table align=\"center\" width=\"90%\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" "
                                "style=\"" + text + "\">\r\n"
                                "<tr>\r\n"
                                "<td colspan=\"2\"></td></tr>\r\n"
                                "<tr><td colspan=\"2\"></td></tr>\r\n"
                                "<tr>\r\n"
                                "  <td align=\"right\">Username: </td>\r\n"
                                "  <td><input type=\"text\" name=\"user\" style=\"" + field + "\"></td>\r\n"
                                "</tr>\r\n"
                                "<tr>\r\n"
                                "  <td align=\"right\">Password</td>\r\n"
                                "  <td><input type=\"password\" name=\"psw\" style=\"" + field + "\"></td>\r\n"
                                "</tr>\r\n"
                                "<tr><td colspan=\"2\"></td></tr>\r\n"
                                "<tr>\r\n"
                                "  <td></td>\r\n"
                                "  <td><input type=\"submit\" name=\"Submit\" value=\"  Accedi  \" style=\"" + button
                                + "\"></td>\r\n"
                                  "</table>\r\n"
                                  "</form></body></html>\r\n";
    EXPECT_EQ(output.read("login.html"), expected);
}

TEST_F(ReservedAreaTest, StylesFollowTheFontAndTheColours)
{
    Font &font = area().Font();
    font.name = "Verdana";
    // The page shows whole points only: 10.5 is cut to 10, as the expected 10pt shows.
    font.size = 10.5;
    font.bold = true;
    font.italic = true;
    area().setFontColor(RGBColour(1, 2, 3));
    // NoColor does not remove the property: the style keeps "background-color:" with nothing after
    // it.
    area().setBackColor(NoColor);
    // Pure red and pure blue would change places if the colour's bytes were written in the wrong
    // order, which an even colour would not show.
    area().setBtnFontColor(RGBColour(0xFF, 0, 0));
    area().setBtnBackColor(RGBColour(0, 0, 0xFF));
    area().setDescription("Benvenuti");
    build(true);
    const QByteArray page = output.read("login.html");
    EXPECT_TRUE(page.contains("border=\"0\" style=\"font:italic bold 10pt Verdana; color:#010203; \">\r\n<tr>\r\n"
                              "<td colspan=\"2\">Benvenuti</td></tr>"));
    EXPECT_TRUE(page.contains("name=\"user\" style=\"font:italic bold 10pt Verdana; color:#010203; border:1px solid; "
                              "background-color:; \">"));
    EXPECT_TRUE(page.contains("style=\"font:italic bold 10pt Verdana; color:#FF0000; background-color:#0000FF; "
                              "border: 1px solid\">"));
}

struct JumpCase
{
    const char *name;
    const char *pageToJump;
    bool testBuild;
    const char *target; // "" for no second button
};

class SecondButton : public ReservedAreaTest, public ::testing::WithParamInterface<JumpCase>
{
};

TEST_P(SecondButton, OpensTheAccessPageWhenItExists)
{
    AddPage(site, "pg001", "menu", 0, "Aperta");
    // The locked page is what separates the two kinds of build: its address ends in php in an
    // export and in html in a test.
    AddPage(site, "pg002", "menu", 1, "Riservata").setLocked(true);
    area().setPageToJump(GetParam().pageToJump);
    build(GetParam().testBuild);
    const QByteArray page = output.read("login.html");
    const QByteArray button = QByteArray("&nbsp;&nbsp;&nbsp;<input type=\"button\" value=\"Registrati\" "
                                         "onclick=\"javascript:window.location='")
                              + GetParam().target + "'\" style=\"";
    // The long check begins with the end of the first button's tag, so it also proves that the
    // second button follows it directly. Without a target, the label must not appear anywhere on
    // the page.
    if (QByteArray(GetParam().target).isEmpty())
        EXPECT_FALSE(page.contains("Registrati"));
    else
        EXPECT_TRUE(page.contains("border: 1px solid\">" + button)) << page.toStdString();
}

// pg002 is used twice to show that the target follows the kind of build. pg009 is not in the site,
// and a key that finds no page gives the same result as no key: no button, rather than a link to a
// page that does not exist.
INSTANTIATE_TEST_SUITE_P(Pages, SecondButton,
                         ::testing::Values(JumpCase{"None", "", false, ""},
                                           JumpCase{"HomePage", "home", false, "home.html"},
                                           JumpCase{"OpenPage", "pg001", false, "pg001.html"},
                                           JumpCase{"ReservedPageOfExport", "pg002", false, "pg002.php"},
                                           JumpCase{"ReservedPageOfTest", "pg002", true, "pg002.html"},
                                           JumpCase{"DeletedPage", "pg009", false, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReservedAreaTest, TestBuildWritesOnlyTheLoginPage)
{
    build(true);
    // The listing covers files at the top level only, so the res folder made by the fixture needs
    // the separate check below.
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files), QStringList{"login.html"});
    EXPECT_TRUE(QDir(output.file("res")).isEmpty());
}

TEST_F(ReservedAreaTest, ExportWritesConfigAndCopiesTheScripts)
{
    build(false);
    EXPECT_TRUE(QFileInfo::exists(output.file("login.html")));
    // The scripts must arrive byte for byte. login.php goes beside the login page, which posts to
    // it by its bare name, and the other two go into res with config.php.
    EXPECT_EQ(output.read("login.php"), ProgramFolderFixture::realProgramFile("res/login.php"));
    EXPECT_EQ(output.read("res/lock.php"), ProgramFolderFixture::realProgramFile("res/lock.php"));
    EXPECT_EQ(output.read("res/qx_store.php"), ProgramFolderFixture::realProgramFile("res/qx_store.php"));
}

TEST_F(ReservedAreaTest, ConfigHoldsHashesThatPhpAcceptsAndNeverThePasswords)
{
    area().setPsw(0, "742");
    area().setUser(1, "mario");
    // The quote, the backslash and the dollar sign mean something in PHP strings; the password
    // must still match, so they have to reach the hash unchanged.
    area().setPsw(1, "L'orto \\ segreto $x");
    build(false);
    const QByteArray config = output.read("res/config.php");
    // The comparison stops at the bcrypt prefix and cost, because the salt that follows is random
    // and differs from one build to the next.
    EXPECT_TRUE(config.startsWith("<?php\r\n"
                                  "if (!headers_sent()) header('Content-Type: text/html; charset=windows-1252');\r\n"
                                  "$tses=300;\r\n$usr = array ('admin','mario');\r\n$pss = array ('$2y$10$"));
    EXPECT_TRUE(config.endsWith("');\r\n?>\r\n"));
    EXPECT_FALSE(config.contains("742"));
    EXPECT_FALSE(config.contains("segreto"));
    const QJsonObject php = phpConfig({"742", "L'orto \\ segreto $x"});
    EXPECT_EQ(php["tses"].toInt(), 300);
    EXPECT_EQ(php["ok"].toArray(), (QJsonArray{true, true}));
    EXPECT_NE(php["pss"].toArray()[0].toString(), php["pss"].toArray()[1].toString());
}

TEST_F(ReservedAreaTest, WrongPasswordDoesNotMatchTheHash)
{
    area().setPsw(0, "742");
    build(false);
    // The second account has no name by default and is left out, so PHP sees one hash and the
    // answer has one entry.
    EXPECT_EQ(phpConfig({"743"})["ok"].toArray(), QJsonArray{false});
}

struct AccountCase
{
    const char *name;
    const char *user0;
    const char *psw0;
    const char *user1;
    const char *psw1;
    QStringList users;    // as PHP reads them
    QStringList accepted; // passwords that must match, in the same order
    // True when an account has a name but no password: it is left out of the file and the build
    // must say so.
    bool warned;
};

class Accounts : public ReservedAreaTest, public ::testing::WithParamInterface<AccountCase>
{
};

TEST_P(Accounts, GiveParallelArraysOfThePresentAccounts)
{
    area().setUser(0, GetParam().user0);
    area().setPsw(0, GetParam().psw0);
    area().setUser(1, GetParam().user1);
    area().setPsw(1, GetParam().psw1);
    // An export is needed, since a test build writes no config.php.
    const SiteNotices notices = build(false);
    const QJsonObject php = phpConfig(GetParam().accepted);
    QStringList users;
    for (const QJsonValue &user : php["usr"].toArray())
        users << user.toString();
    EXPECT_EQ(users, GetParam().users);
    // Comparing whole arrays also checks their length: PHP gives one answer per hash, so a hash
    // without a matching user, or a missing one, makes the test fail even if the others match.
    QJsonArray allTrue;
    for (int i = 0; i < GetParam().accepted.size(); ++i)
        allTrue.append(true);
    EXPECT_EQ(php["ok"].toArray(), allTrue);
    EXPECT_EQ(notices.size(), GetParam().warned ? 1 : 0);
}

// A name that is empty or only blanks drops the account, with its password and without a notice.
// Blanks matter only for that decision: " anna" is written with its blank, and three blanks are a
// valid password. When account 0 is dropped, mario moves to the first place in both arrays, so
// they stay parallel. In NameThatLooksLikePhp, a quote left unescaped would end the string and
// turn the rest of the name into code.
INSTANTIATE_TEST_SUITE_P(
    Cases, Accounts,
    ::testing::Values(
        AccountCase{"BothBlank", " ", "1", "", "2", {}, {}, false},
        AccountCase{"OnlyTheUser", "  ", "1", "mario", "pw", {"mario"}, {"pw"}, false},
        AccountCase{"BlanksKept", " anna", "   ", "", "", {" anna"}, {"   "}, false},
        AccountCase{"QuoteAndBackslashEscaped", "O'Brien\\", "x'\\y", "", "", {"O'Brien\\"}, {"x'\\y"}, false},
        AccountCase{"NameThatLooksLikePhp", "'); system('id'); //", "pw", "", "", {"'); system('id'); //"}, {"pw"},
                    false},
        AccountCase{"AccountWithoutPasswordLeftOut", "admin", "742", "mario", "", {"admin"}, {"742"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReservedAreaTest, EveryPhpFileItWritesPassesTheLinter)
{
    // The apostrophe would end the PHP string early if it were written as it is, and the linter
    // would then reject config.php.
    area().setUser(1, "d'Artagnan");
    area().setPsw(1, "uno");
    build(false);
    for (const QString &file : {output.file("res/config.php"), output.file("login.php"), output.file("res/lock.php"),
                                output.file("res/qx_store.php")}) {
        // With -l PHP only parses the file and does not run it. The exit code means something only
        // when the process has finished, so that is asserted first.
        const ProcessRunner::Outcome lint = ProcessRunner::run(ProcessRunner::tool("php"), {"-l", file});
        ASSERT_TRUE(lint.finished);
        EXPECT_EQ(lint.exitCode, 0) << file.toStdString() << lint.out.toStdString();
    }
}

// -------------------------------------------------------- record and values

TEST_F(ReservedAreaTest, RecordLayoutIsFieldAfterField)
{
    ReservedArea source;
    source.setDescription("Ciao");
    source.setPageToJump("pg001");
    source.Font().name = "Arial";
    source.Font().size = 10.5;
    source.Font().bold = true;
    source.setFontColor(0x010203);
    source.setBackColor(0x040506);
    source.setBtnFontColor(0x070809);
    source.setBtnBackColor(0x0A0B0C);
    source.setUser(0, "a");
    source.setPsw(0, "b");
    source.setUser(1, "c");
    source.setPsw(1, "");
    ByteWriter writer;
    // Saving also changes the object: the clear password of account 0 is replaced by its hash, so
    // the hash can be read only after this call.
    source.PutInFile(writer);
    // The password goes in as its 60-character bcrypt hash (count 60.0f = 0x42700000).
    const QString hash = source.Psw(0);
    ASSERT_TRUE(PasswordHash::isBcryptHash(hash));
    // Each text is preceded by its length as a little-endian 32-bit float: 00008040 is 4.0 for
    // Ciao and 0000a040 is 5.0 for pg001. The font size is a 16-bit integer, so 10.5 becomes 0a00;
    // bold is ffff for true and italic 0000 for false. The four colours take four bytes each, low
    // byte first, so 0x010203 gives 03020100. Name and password of each account follow, and the
    // empty last password is only its length, 0.
    const QByteArray expected = QByteArray::fromHex("00008040") + "Ciao" + QByteArray::fromHex("0000a040") + "pg001"
                                + QByteArray::fromHex("0000a040") + "Arial"
                                + QByteArray::fromHex("0a00" "ffff" "0000" "03020100" "06050400" "09080700" "0c0b0a00")
                                + QByteArray::fromHex("0000803f") + "a" + QByteArray::fromHex("00007042")
                                + hash.toLatin1() + QByteArray::fromHex("0000803f") + "c"
                                + QByteArray::fromHex("00000000");
    ASSERT_EQ(writer.bytes(), expected);

    ReservedArea read;
    ByteReader reader(writer.bytes());
    read.GetFromFile(reader);
    // Reading has to use up exactly what was written; a field of the wrong width would leave bytes
    // over or shift all that follows.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.Description(), "Ciao");
    EXPECT_EQ(read.PageToJump(), "pg001");
    EXPECT_EQ(read.Font().name, "Arial");
    // The half point was lost on writing, so the size does not survive a save and load unchanged.
    EXPECT_EQ(read.Font().size, 10);
    EXPECT_TRUE(read.Font().bold);
    EXPECT_EQ(read.BtnBackColor(), 0x0A0B0Cu);
    EXPECT_EQ(read.User(1), "c");
    EXPECT_EQ(read.Psw(0), hash);
    EXPECT_EQ(read.Psw(1), "") << "an empty stored password keeps the default, which is empty for account 1";
}

// An older file holds the password in the clear: it still builds a working
// config.php and is hashed at the next save; a saved hash is never hashed again.
TEST_F(ReservedAreaTest, ClearPasswordsAreHashedOnceOnSave)
{
    ReservedArea area;
    area.setPsw(0, "segreto");
    ByteWriter first;
    area.PutInFile(first);
    const QString hash = area.Psw(0);
    EXPECT_TRUE(PasswordHash::isBcryptHash(hash));
    EXPECT_FALSE(first.bytes().contains("segreto"));

    ByteWriter second;
    area.PutInFile(second);
    // Hashing again would draw a new salt and give another text, so an equal hash and equal bytes
    // show that the second save left it alone.
    EXPECT_EQ(area.Psw(0), hash);
    EXPECT_EQ(first.bytes(), second.bytes());
}

// A typed password is a password whatever it looks like: one shaped like a
// stored hash is hashed in its turn, so that it, and not the password that
// hash was made of, opens the account.
TEST_F(ReservedAreaTest, ATypedPasswordShapedLikeAHashIsHashedToo)
{
    ReservedArea stored;
    stored.setPsw(0, "segreto");
    ByteWriter first;
    stored.PutInFile(first);
    const QString hashOfSegreto = stored.Psw(0);

    ReservedArea area;
    area.setPsw(0, hashOfSegreto);
    // Whether an entry is a hash is remembered beside the text and not judged from its shape: a
    // typed password counts as clear until a save hashes it.
    EXPECT_FALSE(area.PswIsHash(0));
    ByteWriter second;
    area.PutInFile(second);
    ASSERT_TRUE(area.PswIsHash(0));
    EXPECT_NE(area.Psw(0), hashOfSegreto);
    // The first argument is the password and the second the hash. Here the old hash is itself the
    // password, and the word it was made from must no longer open the account.
    EXPECT_TRUE(PasswordHash::matches(hashOfSegreto, area.Psw(0)));
    EXPECT_FALSE(PasswordHash::matches("segreto", area.Psw(0)));
}

// A stored hash damaged in the file matches no password and cannot be
// checked: the load says so, the account has no password, and publishing a
// site with reserved pages asks for a new one instead of failing later.
TEST_F(ReservedAreaTest, ADamagedStoredHashIsReportedWhenTheProjectLoads)
{
    ReservedArea saved;
    saved.setPsw(0, "segreto");
    saved.setUser(1, "mario");
    saved.setPsw(1, "altro");
    ByteWriter writer;
    saved.PutInFile(writer);
    const QByteArray good = writer.bytes();
    // The hash is plain ASCII, so its Latin-1 form has one byte per character and positions in the
    // text are also positions in the file.
    const QByteArray hash = saved.Psw(0).toLatin1();
    struct Damage
    {
        const char *what;
        qsizetype at;
        char by;
    };
    // Positions count from the start of the hash. In $2y$10$ position 2 is the y and position 5
    // the 0 of the cost; the salt takes 7 to 28, and 59 is the last of the 60 characters. One byte
    // is replaced and none added, so the length before the hash stays right and the second account
    // can still be read.
    for (const Damage &damage : {Damage{"in the salt", 10, '!'}, Damage{"in the prefix", 2, 'x'},
                                 Damage{"in the cost", 5, 'z'}, Damage{"at the end", 59, '\xE8'}}) {
        SCOPED_TRACE(damage.what);
        // A fresh copy for each case, so that damage does not add up.
        QByteArray bytes = good;
        const qsizetype start = bytes.indexOf(hash);
        // indexOf gives -1 when the hash is not found; without this stop the next line would write
        // to a wrong place.
        ASSERT_GE(start, 0);
        bytes[start + damage.at] = damage.by;
        ReservedArea loaded;
        ByteReader reader(bytes);
        loaded.GetFromFile(reader);
        EXPECT_EQ(loaded.Psw(0), "");
        EXPECT_TRUE(loaded.AdministratorPasswordIsDefault()) << "publishing asks for a new password";
        EXPECT_TRUE(loaded.PswIsHash(1)) << "the other account keeps its own";
        // Taking the notices also empties the list, which is why the second call below finds
        // nothing.
        const SiteNotices notices = loaded.TakeLoadNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0].kind, SiteNotice::Kind::Warning);
        EXPECT_TRUE(notices[0].text.contains(QStringLiteral("per l'account \"admin\" dell'Area riservata")))
            << notices[0].text.toStdString();
        EXPECT_TRUE(loaded.TakeLoadNotices().isEmpty()) << "told once";
    }
    // The undamaged bytes serve as the control: they load without a notice, and the
    // administrator's password counts as one that was chosen.
    ReservedArea loaded;
    ByteReader reader(good);
    loaded.GetFromFile(reader);
    EXPECT_TRUE(loaded.TakeLoadNotices().isEmpty());
    EXPECT_FALSE(loaded.AdministratorPasswordIsDefault());
}

// bcrypt reads only the first 72 bytes of a password; a longer one is never
// hashed into one that every password it begins with would open.
TEST_F(ReservedAreaTest, APasswordLongerThanBcryptReadsIsNeverCut)
{
    // The letter a takes one byte, so 72 of them are the longest password that fits and 73 the
    // shortest that does not. Hashing that one throws, because a hash of its first 72 bytes would
    // also accept the shorter password.
    EXPECT_TRUE(PasswordHash::fitsBcrypt(QString(72, 'a')));
    EXPECT_FALSE(PasswordHash::fitsBcrypt(QString(73, 'a')));
    EXPECT_THROW(PasswordHash::bcrypt(QString(73, 'a')), AppError);
}

TEST_F(ReservedAreaTest, CopyIsDeep)
{
    ReservedArea copy;
    copy.CopyProperties(area());
    // The site is the one thing shared: the copy points at the same site, while its font and
    // accounts are its own.
    EXPECT_EQ(copy.Site(), &site);
    copy.Font().name = "Courier";
    copy.setUser(0, "altro");
    // The original still has its defaults after the copy was changed; a shared font or account
    // list would show Courier and altro here.
    EXPECT_EQ(area().Font().name, "Tahoma");
    EXPECT_EQ(area().User(0), "admin");
}

TEST_F(ReservedAreaTest, AccountNumbersOutsideTheTwoFail)
{
    // Caught by hand to look at the error number as well as the type. Accounts are numbered 0 and
    // 1, so 2 is the first number past the end; FAIL covers the case where nothing is thrown.
    try {
        area().setUser(2, "x");
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::SubscriptOutOfRange);
    }
    // A negative number must fail as well, and in the getter just as in the setter.
    EXPECT_THROW(area().Psw(-1), AppError);
}

TEST(ReservedAreaDefaults, AdministratorPasswordComesFromTheSettingsFile)
{
    const QString settings = AppFolders::settingsFilePath();
    // Written before the area is made, because a new area takes its first password from the
    // settings when it is constructed. The setting applies to account 0 only.
    ASSERT_TRUE(WriteIni("Reserved Area", "DefaultPassword", "9172", settings));
    ReservedArea area;
    EXPECT_EQ(area.User(0), "admin");
    EXPECT_EQ(area.Psw(0), "9172");
    EXPECT_EQ(area.User(1), "");
    EXPECT_EQ(area.Psw(1), "");
    // An empty value counts as none, so the next new area falls back to the built-in password.
    // This also clears the value written above, which would otherwise remain in the file.
    ASSERT_TRUE(WriteIni("Reserved Area", "DefaultPassword", "", settings));
    EXPECT_EQ(ReservedArea().Psw(0), "123") << "the stand-in while the file sets none";
}

} // namespace
