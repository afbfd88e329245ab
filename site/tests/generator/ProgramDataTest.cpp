// The program data that every build copies or reads: the site script, the
// reserved area's PHP, the models and the pictures.  The scripts are run by
// the real engines (Node.js, headless Chromium, PHP's built-in server).

#include "HeadlessChromium.h"
#include "NodeScript.h"
#include "PhpServer.h"
#include "ProcessRunner.h"
#include "ReservedAreaVisitor.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace {

// Runs the shipped scripts in their real engines and checks the model folders and pictures as
// plain files. The tests take their input from the program data folder and the fixtures folder.
// The engine tests copy what they need into temporary sites; the reserved area tests of a suite
// share one served site, whose record of failed logins is removed before each test. The model
// tests walk the paths that modelPaths() builds from Models.ini, so an entry added there is
// checked without a change here. A file that cannot be read counts as empty text, which the
// searches for expected content then report.
const QString programData = QStringLiteral(LUMBRA_SOURCE_DIR "/data");
const QString fixtures = QStringLiteral(LUMBRA_TEST_DATA_DIR "/program-data");

// The longest password bcrypt reads whole, and the same with one more byte.
const char LongestPassword[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The first 72 bytes equal LongestPassword and the "!" is byte 73, so a check that cut the input
// at 72 bytes would take the two for the same password.
const char LongestPasswordAndMore[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!";
// The count is 10 digits, 26 + 26 letters and 10 digits, 72 in all; sizeof adds the closing zero
// byte. An edit that changes the length stops the compilation instead of moving the boundary under
// test.
static_assert(sizeof LongestPassword == 72 + 1);

// Full path of an installed engine; a missing one fails the test that needs it.
QString tool(const QString &name)
{
    // EXPECT is used because the ASSERT macros return without a value and so need a void function.
    // The test therefore goes on with an empty path after the failure is recorded.
    const QString path = ProcessRunner::tool(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString() << " is not installed";
    return path;
}

// A missing file and an empty one both give an empty array, so callers that must tell them apart
// need a check of their own.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile::copy neither makes folders nor replaces a file, hence the two steps before it. A failed
// ASSERT leaves this function only: the caller runs on, with the failure recorded.
void copyInto(const QString &source, const QString &target)
{
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
}

// ------------------------------------------------------------------ scripts

TEST(ProgramScripts, EveryPhpFilePassesTheLinter)
{
    const QString php = tool("php");
    QStringList files;
    for (const QString &folder : {programData + "/res", fixtures}) {
        for (const QString &name : QDir(folder).entryList({"*.php"}, QDir::Files))
            files << folder + "/" + name;
    }
    // Without a minimum, a wrong folder would give an empty list and the loop below would pass
    // with nothing checked. The reserved area alone copies three scripts from "res".
    ASSERT_GE(files.size(), 3);
    for (const QString &file : files) {
        // The option -l parses a file without running it, so scripts that expect a web request can
        // be checked here too.
        const ProcessRunner::Outcome lint = ProcessRunner::run(php, {"-l", file});
        EXPECT_TRUE(lint.succeeded()) << file.toStdString() << ": " << lint.out.toStdString();
    }
}

TEST(ProgramScripts, SiteScriptServesEveryPageCallUnderNode)
{
    ASSERT_TRUE(NodeScript::present()) << "node is not installed";
    QString error;
    // The check script gets the three paths as arguments. Both signs are needed below: no error
    // from the run, and the line that the script prints as its verdict.
    const QString check = NodeScript::run(fixtures + "/engine-node-check.js",
                                          {programData + "/res/engine.js", fixtures + "/settings.js", fixtures + "/arrays.js"},
                                          &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(check.contains("ENGINE OK")) << check.toStdString();
}

TEST(ProgramScripts, SiteScriptDrivesMenuTipsAndSlidesInChromium)
{
    TestFolder site;
    // The page lies beside "res", as in a built site, so that relative paths to the scripts
    // resolve.
    copyInto(fixtures + "/engine-check.html", site.file("check.html"));
    copyInto(fixtures + "/settings.js", site.file("res/settings.js"));
    copyInto(fixtures + "/arrays.js", site.file("res/arrays.js"));
    copyInto(programData + "/res/engine.js", site.file("res/engine.js"));
    ASSERT_TRUE(HeadlessChromium::present()) << "chromium is not installed";
    HeadlessChromium::Options options;
    // Virtual time lets the page's timers run through ten seconds without the test waiting that
    // long.
    options.virtualTimeBudgetMs = 10000;
    const HeadlessChromium::Page page = HeadlessChromium::load(site.file("check.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    // The page writes its verdict into its own text. A failure is captured with its details up to
    // the next tag: "ENGINE-CHECK-FAILED tips</p>" gives "FAILED tips", which the comparison below
    // then prints. No match at all means that no verdict was written, and the console output is
    // shown instead.
    const QRegularExpressionMatch verdict = QRegularExpression("ENGINE-CHECK-(PASSED|FAILED[^<]*)").match(page.dom);
    ASSERT_TRUE(verdict.hasMatch()) << page.console.toStdString();
    EXPECT_EQ(verdict.captured(1), "PASSED");
}

// ----------------------------------------------------------- reserved area

QString bcryptHash(const QString &password)
{
    const ProcessRunner::Outcome hash =
        ProcessRunner::run(tool("php"), {"-r", "echo password_hash($argv[1], PASSWORD_BCRYPT);", password});
    EXPECT_TRUE(hash.out.startsWith("$2y$")) << hash.err.toStdString();
    return QString::fromLatin1(hash.out);
}

// A site as an export build leaves it: the copied scripts, "config.php" with
// an administrator, a user and an account whose hash is of the empty
// password, reserved pages that include the guard.
class ReservedAreaScripts : public ::testing::Test
{
protected:
    // Hashing four passwords and starting PHP for each test would be slow, so a suite shares one
    // site. The derived refusal suite inherits these functions and gets a fresh site through the
    // same static pointer, after this suite has released its own. The 300 is the idle limit in
    // seconds.
    static void SetUpTestSuite() { server = std::make_unique<ServedSite>(300); }
    static void TearDownTestSuite() { server.reset(); }

    // A fatal failure here keeps the test body from running, so the tests can use the server
    // without checking it again. The base address is empty when PHP did not start, and its log
    // then tells why.
    void SetUp() override
    {
        ASSERT_TRUE(server);
        ASSERT_FALSE(server->php->base().isEmpty()) << server->php->log().toStdString();
        // Every test starts with no failed logins counted against its address.
        QDir(server->folder.file("site/res/qx_data")).removeRecursively();
    }

    using Visitor = ReservedAreaVisitor;
    using Response = ReservedAreaVisitor::Response;

    // The site written into a folder of its own and served by PHP.
    struct ServedSite
    {
        // All files are in place before the server starts on the last line. The scripts are copied
        // from the program data, so the tests exercise the shipped ones and only the pages and the
        // configuration are made up.
        explicit ServedSite(int idleSeconds)
        {
            const QString root = folder.file("site");
            write(root + "/home.html", "HOME");
            write(root + "/login.html", "<form method=\"post\" action=\"login.php\">\r\n<table>\r\n"
                                        "<tr><td colspan=\"2\"></td></tr>\r\n</table>\r\n</form>");
            write(root + "/outside.html", "OUTSIDE");
            // Names and hashes are matched by position: 0 is admin with "742", 1 mario, 2 ospite
            // with the empty password, 3 lungo with the 72 bytes. A new account needs an entry in
            // both arrays. The single quotes matter, since PHP would read the "$" signs of a hash
            // in double quotes as variables.
            write(root + "/res/config.php",
                  "<?php\r\n$tses=" + QString::number(idleSeconds) + ";\r\n"
                  "$usr = array ('admin','mario','ospite','lungo');\r\n$pss = array ('" + bcryptHash("742") + "','" +
                      bcryptHash("L'orto \\ segreto") + "','" + bcryptHash("") + "','" + bcryptHash(LongestPassword)
                      + "');\r\n?>\r\n");
            // The first page names itself, the ordinary case. The next two name another host and a
            // path above the site's root, for the test of jump targets.
            reservedPage(root + "/pg003.php", "pg003.php");
            reservedPage(root + "/pg004.php", "http://example.com/steal.php");
            reservedPage(root + "/pg005.php", "../outside.html");
            copyInto(programData + "/res/login.php", root + "/login.php");
            copyInto(programData + "/res/lock.php", root + "/res/lock.php");
            copyInto(programData + "/res/qx_store.php", root + "/res/qx_store.php");
            php = std::make_unique<PhpServer>(root);
        }

        // Latin-1 writes one byte for each character, and a line end is added to what the caller
        // gives.
        static void write(const QString &path, const QString &text)
        {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toLatin1() + "\r\n");
        }

        // The prologue a build puts in front of a reserved page.
        static void reservedPage(const QString &path, const QString &jumpPage)
        {
            // The guard is included before the first byte of HTML because a status and a Location
            // header can only be sent while no output has gone out.
            write(path, "<?php\r\n$JumpPage = '" + jumpPage + "';\r\ninclude 'res/lock.php';\r\n?>\r\n\r\n"
                        "<html><body>RISERVATO</body></html>");
        }

        // Declared before the server, so it is destroyed after it: PHP is gone before the folder
        // it serves is.
        TestFolder folder;
        std::unique_ptr<PhpServer> php;
    };

    static std::unique_ptr<ServedSite> server;
};

std::unique_ptr<ReservedAreaScripts::ServedSite> ReservedAreaScripts::server;

TEST_F(ReservedAreaScripts, AnonymousVisitorIsSentToTheLoginPage)
{
    Visitor anonymous(*server->php);
    const Response page = anonymous.request("pg003.php");
    EXPECT_EQ(page.status, 303);
    EXPECT_EQ(page.location, "login.html");
    // A redirect header does not stop a PHP script by itself. This line proves that the guard
    // ended the request before the protected text was sent.
    EXPECT_FALSE(page.body.contains("RISERVATO"));
}

TEST_F(ReservedAreaScripts, RightPasswordAdmitsAndLeadsBackToTheAskedPage)
{
    Visitor visitor(*server->php);
    // This first request does two jobs: it gives the cookie to compare with later, and it makes
    // pg003.php the page that the login leads back to.
    const QString anonymousCookie = visitor.request("pg003.php").cookie;
    const Response admitted = visitor.login("mario", "L'orto \\ segreto");
    EXPECT_EQ(admitted.status, 303);
    EXPECT_EQ(admitted.location, "pg003.php");
    EXPECT_NE(admitted.cookie, anonymousCookie) << "the session id must change on login";
    const Response page = visitor.request("pg003.php");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("RISERVATO"));
}

TEST_F(ReservedAreaScripts, LoginWithoutAskedPageLeadsHome)
{
    // No page is asked for before the login, so there is nothing to go back to and the home page
    // is expected. The request after it shows that the login itself took effect.
    Visitor visitor(*server->php);
    const Response admitted = visitor.login("admin", "742");
    EXPECT_EQ(admitted.location, "home.html");
    EXPECT_EQ(visitor.request("pg003.php").status, 200);
}

// One refused attempt. The text in "what" serves as the printed value and, with its other
// characters replaced, as the test's name, so it must stay unique in the list.
struct Refused
{
    const char *what;
    const char *user;
    const char *password;
};

// GoogleTest finds this overload by the argument's type; without it the parameter would be printed
// as raw bytes.
void PrintTo(const Refused &refused, std::ostream *os)
{
    *os << refused.what;
}

class ReservedAreaRefusal : public ReservedAreaScripts, public ::testing::WithParamInterface<Refused>
{
};

TEST_P(ReservedAreaRefusal, DoesNotAdmit)
{
    Visitor visitor(*server->php);
    // Asking for a page first gives the visitor the same start as in the successful login, so only
    // the name and the password differ.
    visitor.request("pg003.php");
    const Response attempt = visitor.login(GetParam().user, GetParam().password);
    EXPECT_TRUE(Visitor::toldWrongLogin(attempt)) << attempt.status << " " << attempt.body.toStdString();
    // The answer to the login could look right while the session was admitted all the same; asking
    // again for the page rules that out.
    const Response page = visitor.request("pg003.php");
    EXPECT_EQ(page.location, "login.html");
    EXPECT_FALSE(page.body.contains("RISERVATO"));
}

// Each entry differs from a good login in one respect. The account "ospite" has a hash that the
// empty password does match, so comparing with the hash is not enough there: an empty password
// must be refused on its own. The "742" given for mario is admin's, which shows that the name and
// the hash are taken from the same position.
INSTANTIATE_TEST_SUITE_P(Attempts, ReservedAreaRefusal,
                         ::testing::Values(Refused{"wrong password", "admin", "743"},
                                           Refused{"empty password", "admin", ""},
                                           Refused{"empty password of an account hashed so", "ospite", ""},
                                           Refused{"unknown user", "luigi", "742"},
                                           Refused{"user name of another case", "Admin", "742"},
                                           Refused{"another account's password", "mario", "742"},
                                           // bcrypt reads 72 bytes: more would match every password they begin with.
                                           Refused{"the longest password and one more byte", "lungo",
                                                   LongestPasswordAndMore}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "another account's password" becomes "another_account_s_password".
                             // Digits are replaced as well, so two texts that differ only in a
                             // digit would clash.
                             QString name = QString(info.param.what).replace(QRegularExpression("[^A-Za-z]"), "_");
                             return name.toStdString();
                         });

// The other side of the 73-byte refusal: the limit must not turn away a password that bcrypt still
// reads whole.
TEST_F(ReservedAreaScripts, ThePasswordOf72BytesAdmits)
{
    Visitor visitor(*server->php);
    EXPECT_EQ(visitor.login("lungo", LongestPassword).location, "home.html");
}

// A record of failed logins that cannot be read or written lets no password
// be checked, not every one.
TEST_F(ReservedAreaScripts, ARecordThatCannotBeKeptRefusesEveryLogin)
{
    // A folder is made where the record file belongs, so it can be neither opened nor written as a
    // file. SetUp removes it with "qx_data" before the next test.
    ASSERT_TRUE(QDir().mkpath(server->folder.file("site/res/qx_data/login_failures.php")));
    Visitor visitor(*server->php);
    visitor.request("pg003.php");
    // Name and password are right, so only the unusable record can be the reason for the refusal.
    const Response refused = visitor.login("admin", "742");
    EXPECT_EQ(refused.status, 503);
    // \xE8 is the accented e in Latin-1. The blank after it also ends the escape; a letter from a
    // to f there would be read as a further hex digit.
    EXPECT_TRUE(refused.body.contains(QString::fromLatin1("non \xE8 disponibile in questo momento")))
        << refused.body.toStdString();
    EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
}

TEST_F(ReservedAreaScripts, LoginAcceptsOnlyPost)
{
    Visitor visitor(*server->php);
    // The name and the password are right but travel in the address. The second request shows that
    // no session was admitted on the way.
    const Response get = visitor.request("login.php?user=admin&psw=742");
    EXPECT_EQ(get.location, "login.html");
    EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
}

TEST_F(ReservedAreaScripts, ForgedJumpTargetsStayInsideTheSite)
{
    for (const QString &page : {QString("pg004.php"), QString("pg005.php")}) {
        // A new visitor for each page keeps the first login from admitting the second.
        Visitor visitor(*server->php);
        visitor.request(page);
        const Response admitted =
            visitor.login("admin", "742", "&jump=http%3A%2F%2Fexample.com%2F&JumpPage=..%2Foutside.html");
        EXPECT_EQ(admitted.status, 303);
        EXPECT_EQ(admitted.location, "home.html") << page.toStdString();
    }
}

TEST_F(ReservedAreaScripts, IdleSessionIsSentBackToTheLoginPage)
{
    Visitor visitor(*server->php);
    visitor.login("admin", "742");
    EXPECT_EQ(visitor.request("pg003.php").status, 200);
    // The sessions are aged by 301 seconds, one more than the limit of 300 the site was served
    // with, instead of waiting. The count must be at least 1, or the test would have aged nothing.
    ASSERT_GE(Visitor::ageSessions(server->php->sessionFolder(), 301), 1);
    EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
}

// ------------------------------------------------------------------- models

const QRegularExpression variantName("^#[0-9A-F]{6}$");

// Models.ini: "[Vertical]" or "[Horizontal]", then "name;1" for a folder and
// "name;2" for a model of that folder.
QStringList modelPaths()
{
    // The lines are read in order, and the menu type and folder last seen apply to the models
    // after them. With "[Vertical]", "Mare;1", "Onda;2" the result is "Vertical/Mare/Onda".
    // Trimming removes the carriage return, without which "2\r" would not equal "2"; lines of
    // another form are skipped.
    QStringList models;
    QString menuType, folder;
    for (const QByteArray &raw : readFile(programData + "/Models.ini").split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line == "[Vertical]" || line == "[Horizontal]") {
            menuType = line.mid(1, line.size() - 2);
        } else if (line.section(';', 1) == "1") {
            folder = line.section(';', 0, 0);
        } else if (line.section(';', 1) == "2") {
            models << menuType + "/" + folder + "/" + line.section(';', 0, 0);
        }
    }
    return models;
}

// The value is everything after the first "=", so "FntName=a=b" gives "a=b". A key that occurs
// twice in a section keeps its last value, and keys ahead of the first section are filed under an
// empty name.
QMap<QString, QMap<QString, QString>> readSettings(const QString &path)
{
    QMap<QString, QMap<QString, QString>> sections;
    QString section;
    for (const QByteArray &raw : readFile(path).split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith('['))
            section = line.mid(1, line.size() - 2);
        else if (line.contains('='))
            sections[section][line.section('=', 0, 0)] = line.section('=', 1);
    }
    return sections;
}

TEST(ProgramModels, ListNamesAtLeastTwoModelsOfEachMenuType)
{
    const QStringList models = modelPaths();
    EXPECT_GE(models.filter(QRegularExpression("^Vertical/")).size(), 2);
    EXPECT_GE(models.filter(QRegularExpression("^Horizontal/")).size(), 2);
    for (const QString &model : models) {
        const QDir folder(programData + "/Models/" + model);
        EXPECT_TRUE(folder.exists("index.html")) << model.toStdString();
        EXPECT_TRUE(folder.exists("Settings.ini")) << model.toStdString();
        EXPECT_TRUE(folder.exists("QxPrev.jpg")) << model.toStdString();
        // Variant folders are named by a colour, such as "#1A2B3C" in capitals. Other folders are
        // left out of the count and are not checked.
        const QStringList variants = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(variantName);
        EXPECT_GE(variants.size(), 2) << model.toStdString();
        EXPECT_LE(variants.size(), 4) << model.toStdString();
        for (const QString &variant : variants) {
            const QDir files(folder.filePath(variant));
            EXPECT_TRUE(files.exists("QxPrev.jpg")) << variant.toStdString();
            EXPECT_TRUE(files.exists("ar_menu0.gif")) << variant.toStdString();
            // QxPrev.jpg is the one name allowed capitals; for it the comparison is with itself. A
            // capital elsewhere would leave links that no longer match the copy on a file system
            // that tells case apart.
            for (const QString &name : files.entryList(QDir::Files))
                EXPECT_EQ(name, name == "QxPrev.jpg" ? name : name.toLower()) << "the build lower-cases copies";
        }
    }
}

TEST(ProgramModels, TemplatesHoldThePlaceholdersInQuirksMode)
{
    QStringList templates;
    for (const QString &model : modelPaths())
        templates << programData + "/Models/" + model + "/index.html";
    // The two custom templates are added by their fixed paths and so are checked whether or not
    // the list names them.
    for (const QString &menuType : QStringList{"Vertical", "Horizontal"})
        templates << programData + "/Models/" + menuType + "/Modello personalizzato/index.html";
    for (const QString &path : templates) {
        const QByteArray text = readFile(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(text.toLower().contains("<head>"));
        EXPECT_FALSE(text.toUpper().contains("<!DOCTYPE")) << "unit-less lengths need quirks mode";
        for (const char *placeholder : {"[QX_TITLE]", "[QX_MENU]", "[QX_CONTENT]", "[QX_NOTE]", "[QX_EMAIL]"})
            EXPECT_TRUE(text.contains(placeholder)) << placeholder;
        // The cast is needed where char is signed: byte 0xE8 would be -24 there and pass as less
        // than 0x80. ASSERT stops at the first such byte instead of reporting each one.
        for (const char byte : text)
            ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "plain ASCII only";
    }
}

TEST(ProgramModels, CustomModelTemplatesHoldTheirPlaceholders)
{
    for (const QString &menuType : QStringList{"Vertical", "Horizontal"}) {
        const QByteArray text = readFile(programData + "/Models/" + menuType + "/Modello personalizzato/index.html");
        SCOPED_TRACE(menuType.toStdString());
        // Replaced together with the blank in front of them.
        for (const char *placeholder : {" [QX_BODY_BG]", " [QX_BODY_SHADOW]", " [QX_TOP_BG]", " [QX_TOP_HEIGHT]",
                                        " [QX_TOP_WIDTH]", " [QX_MENU_BG]", " [QX_MAIN_BG]", " [QX_BOTTOM_BG]",
                                        " [QX_BOTTOM_HEIGHT]", " [QX_BOTTOM_FONT]"})
            EXPECT_TRUE(text.contains(placeholder)) << placeholder;
        EXPECT_TRUE(text.contains("[QX_TOP_CONTENT]"));
        EXPECT_FALSE(text.contains("\"[QX_")) << "a placeholder inside quotes would lose its blank";
        EXPECT_TRUE(QFile::exists(programData + "/Models/" + menuType + "/Modello personalizzato/QxPrev.jpg"));
    }
}

TEST(ProgramModels, SettingsHoldEveryKeyTheBuildReads)
{
    // Keys are listed by section. A key added here is demanded of each listed model, and one
    // ending in "Col" is checked as a colour too.
    const QMap<QString, QStringList> keys{
        {"Model", {"ContentWidth", "MenuSpan", "MenuHWidth"}},
        {"Footer", {"FntName", "FntSize", "FntCol"}},
        {"Main Menu", {"BorWid", "BorCol", "BackCol", "BackOverCol", "FntCol", "FntOverCol", "FntName", "FntSize"}},
        {"Level Menu",
         {"BorWid", "BorCol", "BackCol", "BackOverCol", "FntCol", "FntOverCol", "FntName", "FntSize", "Alpha", "Width"}},
        {"Sub Menu", {"LineWid", "LineCol", "BackCol", "BackOverCol", "FntCol", "FntOverCol", "FntName", "FntSize"}},
    };
    // Read widths the build cuts values to.
    const QMap<QString, int> width{{"Main Menu/BorWid", 2}, {"Level Menu/BorWid", 1}, {"Sub Menu/LineWid", 1},
                                   {"Level Menu/Alpha", 3}, {"Level Menu/Width", 3}, {"Model/ContentWidth", 4}};
    // An empty value is accepted as a colour; otherwise it takes "#" and six hex digits in
    // capitals.
    const QRegularExpression colour("^(#[0-9A-F]{6})?$");
    for (const QString &model : modelPaths()) {
        const auto settings = readSettings(programData + "/Models/" + model + "/Settings.ini");
        for (auto section = keys.begin(); section != keys.end(); ++section) {
            for (const QString &key : section.value()) {
                SCOPED_TRACE((model + " [" + section.key() + "] " + key).toStdString());
                // Reading a missing section or key from the constant map gives an empty value,
                // which would pass both checks below. Hence the presence is asserted first.
                ASSERT_TRUE(settings[section.key()].contains(key));
                const QString value = settings[section.key()][key];
                if (key.endsWith("Col")) {
                    EXPECT_TRUE(colour.match(value).hasMatch()) << value.toStdString();
                }
                // The limits count characters, not the number's size: with 2 for "Main
                // Menu/BorWid", "10" passes and "100" fails.
                if (width.contains(section.key() + "/" + key)) {
                    EXPECT_LE(value.size(), width[section.key() + "/" + key]);
                }
            }
        }
        // Text that is not a number converts to 0 and so fails the range as well.
        const int levelWidth = settings["Level Menu"]["Width"].toInt();
        EXPECT_TRUE(levelWidth >= 30 && levelWidth <= 150) << "the level editor's range";
    }
}

TEST(ProgramPictures, EveryPictureThePagesNameIsAGif)
{
    for (const char *name : {"ar_menu.gif", "ar_menu0.gif", "mnuline.gif", "qx_email.gif", "SS_Prev.gif",
                             "SS_Next.gif", "SS_Play.gif", "SS_Pause.gif", "SS_Close.gif", "SS_FullScreen.gif"}) {
        // GIF87a and GIF89a both begin with these four bytes. A missing file reads as empty and
        // fails here too.
        EXPECT_TRUE(readFile(programData + "/res/" + name).startsWith("GIF8")) << name;
    }
}

} // namespace
