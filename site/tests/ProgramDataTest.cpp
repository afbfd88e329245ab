// The program data that every build copies or reads: the site script, the
// reserved area's PHP, the models and the pictures.  The scripts are run by
// the real engines (Node.js, headless Chromium, PHP's built-in server).

#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// Both folders come from macros that the compiler joins to the literals, so the build has to
// define them as quoted strings.
const QString programData = QStringLiteral(LUMBRA_SOURCE_DIR "/data");
const QString fixtures = QStringLiteral(LUMBRA_TEST_DATA_DIR "/program-data");

// What one process run left behind. The exit code says something only when finished is true, so a
// test has to look at that first.
struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end, or for timeoutMs at most, and collects both output streams. The
// arguments are passed one by one without a shell, so blanks and quotes in them need no escaping.
Outcome run(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.start(program, arguments);
    Outcome outcome;
    outcome.finished = process.waitForFinished(timeoutMs);
    // A program that overruns the limit is killed and waited for, so it is gone before its
    // QProcess is destroyed and the output written so far can still be reported.
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished();
    }
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// Searches the PATH. A missing program marks the calling test as failed but does not stop it; the
// test goes on with an empty path.
QString tool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString() << " is not installed";
    return path;
}

// A file that cannot be opened reads as empty, so a test that looks for some text in it fails
// there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile::copy() does not overwrite, so an old target is removed first. A failed ASSERT_TRUE leaves
// only this helper: the caller runs on, marked as failed.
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
        // Takes the files of the two folders themselves, not those of subfolders.
        for (const QString &name : QDir(folder).entryList({"*.php"}, QDir::Files))
            files << folder + "/" + name;
    }
    // Without this a wrong folder would give an empty list, and the loop below would pass having
    // checked nothing.
    ASSERT_GE(files.size(), 3);
    for (const QString &file : files) {
        // "php -l" only parses the file and does not run it; a syntax error gives an exit code
        // other than 0.
        const Outcome lint = run(php, {"-l", file});
        EXPECT_TRUE(lint.finished && lint.exitCode == 0) << file.toStdString() << ": " << lint.out.toStdString();
    }
}

// Hands the real site script and two fixture data files to a check script. Exit code 0 would also
// come from a script that ended early without an error, so its closing words are required too.
TEST(ProgramScripts, SiteScriptServesEveryPageCallUnderNode)
{
    const Outcome check = run(tool("node"), {fixtures + "/engine-node-check.js", programData + "/res/engine.js",
                                             fixtures + "/settings.js", fixtures + "/arrays.js"});
    ASSERT_TRUE(check.finished);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("ENGINE OK")) << check.out.toStdString();
}

// Puts the check page and the scripts it needs into a folder, loads it in the headless browser and
// searches the dumped page for the verdict.
TEST(ProgramScripts, SiteScriptDrivesMenuTipsAndSlidesInChromium)
{
    TestFolder site;
    copyInto(fixtures + "/engine-check.html", site.file("check.html"));
    copyInto(fixtures + "/settings.js", site.file("res/settings.js"));
    copyInto(fixtures + "/arrays.js", site.file("res/arrays.js"));
    copyInto(programData + "/res/engine.js", site.file("res/engine.js"));
    // A fresh profile keeps the run apart from the user's own browser data and is deleted at the
    // end of the test.
    QTemporaryDir profile;
    // The virtual time budget lets the page's timers run through 10000 ms without that much real
    // waiting before the DOM is printed. The last argument, 90000, is the real time limit for the
    // whole browser run.
    const Outcome page = run(tool("chromium"),
                             {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              "--user-data-dir=" + profile.path(), "--virtual-time-budget=10000", "--dump-dom",
                              QUrl::fromLocalFile(site.file("check.html")).toString()},
                             90000);
    ASSERT_TRUE(page.finished);
    // The failure text is taken up to the next tag, so the comparison at the end shows what the
    // page reported.
    const QRegularExpressionMatch verdict = QRegularExpression("ENGINE-CHECK-(PASSED|FAILED[^<]*)").match(page.out);
    // Without a verdict there is nothing to compare, so the browser's error output is shown
    // instead.
    ASSERT_TRUE(verdict.hasMatch()) << page.err.toStdString();
    EXPECT_EQ(verdict.captured(1), "PASSED");
}

// ----------------------------------------------------------- reserved area

QString bcryptHash(const QString &password)
{
    // The password travels as a separate argument, not as part of the PHP code, so apostrophes and
    // backslashes reach password_hash() unchanged. The salt is random, so two calls give different
    // hashes of one password.
    const Outcome hash = run(QStandardPaths::findExecutable("php"),
                             {"-r", "echo password_hash($argv[1], PASSWORD_BCRYPT);", password});
    // "$2y$" is how PHP's bcrypt hashes begin; anything else means that PHP failed or printed a
    // message.
    EXPECT_TRUE(hash.out.startsWith("$2y$")) << hash.err.toStdString();
    return hash.out;
}

// A site as an export build leaves it: the copied scripts, "config.php" with
// an administrator, a user and an account whose hash is of the empty
// password, reserved pages that include the guard.
class ReservedArea : public ::testing::Test
{
protected:
    // One server serves all tests of a suite; each test makes Visitors of its own, which keeps the
    // sessions apart. With a limit of 300 seconds no session should run out in the middle of a
    // test.
    static void SetUpTestSuite() { server = std::make_unique<Server>(300); }
    static void TearDownTestSuite() { server.reset(); }

    // One answer, as request() takes it from the helper script's output. Status 0 means that no
    // usable answer came.
    struct Response
    {
        int status = 0;
        QString location;
        QString cookie;
        QString body;
    };

    // A site in a temporary folder and the PHP process that serves it. The constructor writes all
    // files before it starts the process.
    struct Server
    {
        explicit Server(int idleSeconds)
        {
            const QString root = folder.filePath("site");
            write(root + "/home.html", "HOME");
            write(root + "/login.html", "<form method=\"post\" action=\"login.php\"></form>");
            write(root + "/outside.html", "OUTSIDE");
            // $usr and $pss run in parallel: the first hash belongs to admin, the second to mario,
            // the third to ospite. The hashes stand in single quotes because PHP would take their
            // "$" for the start of a variable inside double quotes.
            write(root + "/res/config.php",
                  "<?php\r\n$tses=" + QString::number(idleSeconds) + ";\r\n"
                  "$usr = array ('admin','mario','ospite');\r\n$pss = array ('" + bcryptHash("742") + "','" +
                      bcryptHash("L'orto \\ segreto") + "','" + bcryptHash("") + "');\r\n?>\r\n");
            // The pages differ only in the return target they name: a page of the site, an address
            // elsewhere and a path that climbs out with "..". ForgedJumpTargetsStayInsideTheSite
            // needs the last two.
            reservedPage(root + "/pg003.php", "pg003.php");
            reservedPage(root + "/pg004.php", "http://example.com/steal.php");
            reservedPage(root + "/pg005.php", "../outside.html");
            // The scripts under test are the program's own. lock.php has to lie in "res", where
            // the reserved pages include it from.
            copyInto(programData + "/res/login.php", root + "/login.php");
            copyInto(programData + "/res/lock.php", root + "/res/lock.php");
            // PHP does not make the folder for its session files, so it has to exist before a
            // session starts. It lies beside the site, outside the served root.
            QDir().mkpath(folder.filePath("sessions"));
            start(root);
        }

        // Waits for the process to end, so that it no longer uses the folder when the
        // QTemporaryDir deletes it. The folder is declared before php and is therefore destroyed
        // after it.
        ~Server()
        {
            php.kill();
            php.waitForFinished();
        }

        // Makes missing parent folders first. The text goes out as Latin-1, so characters beyond
        // that set would not survive.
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
            // $JumpPage has to be set before the include, because the guard runs at that point and
            // sees the page's variables. The target is put between single quotes as it is, so it
            // must not contain one itself. The tests look for the word in the body to tell whether
            // the page was served.
            write(path, "<?php\r\n$JumpPage = '" + jumpPage + "';\r\ninclude 'res/lock.php';\r\n?>\r\n\r\n"
                        "<html><body>RISERVATO</body></html>");
        }

        // Port 0 lets the system choose a free port, so runs side by side do not collide; the port
        // chosen is then read from the server's start message.
        void start(const QString &root)
        {
            // With both channels merged, the loop below sees the start message whichever stream it
            // comes on.
            php.setProcessChannelMode(QProcess::MergedChannels);
            php.start(QStandardPaths::findExecutable("php"),
                      {"-d", "session.save_path=" + folder.filePath("sessions"), "-S", "127.0.0.1:0", "-t", root});
            const QRegularExpression started("Development Server \\(http://(127\\.0\\.0\\.1:\\d+)\\) started");
            QString log;
            // The message may arrive in pieces, so the log is gathered and searched as a whole
            // each time. 100 rounds of at most 100 ms limit the wait to about 10 seconds.
            for (int wait = 0; wait < 100 && base.isEmpty(); ++wait) {
                php.waitForReadyRead(100);
                log += QString::fromUtf8(php.readAll());
                const QRegularExpressionMatch match = started.match(log);
                if (match.hasMatch())
                    base = "http://" + match.captured(1) + "/";
            }
            ASSERT_FALSE(base.isEmpty()) << log.toStdString();
        }

        QTemporaryDir folder;
        QProcess php;
        // Address of the running site, ending in "/" so that a page name can be appended; empty
        // until start() has found it.
        QString base;
    };

    // One visitor: a cookie jar of his own.
    struct Visitor
    {
        // Each request is a process of its own, so the cookies have to lie in a file to last from
        // one request to the next. The file goes with the visitor.
        QTemporaryDir jar;
        QString cookieFile() const { return jar.filePath("cookie"); }
    };

    // Sends one request through the PHP helper script. A null postBody leaves out the last
    // argument, which keeps a request without a body apart from one whose body is empty.
    static Response request(const Visitor &visitor, const QString &page, const QString *postBody = nullptr)
    {
        QStringList arguments{fixtures + "/http-request.php", server->base + page, visitor.cookieFile()};
        if (postBody)
            arguments << *postBody;
        const Outcome call = run(QStandardPaths::findExecutable("php"), arguments);
        Response response;
        const QStringList lines = call.out.split('\n');
        // The helper prints three lines, each a first word, a blank and a value, and then the
        // body. Fewer lines mean that it failed, and the default Response goes back.
        if (lines.size() < 3)
            return response;
        response.status = lines[0].section(' ', 1).toInt();
        response.location = lines[1].section(' ', 1);
        response.cookie = lines[2].section(' ', 1);
        // The body can contain line breaks, so all the remaining lines are joined again.
        response.body = lines.mid(3).join('\n');
        return response;
    }

    static Response login(const Visitor &visitor, const QString &user, const QString &password,
                          const QString &extra = {})
    {
        // Percent-encoding keeps a "&", "=" or blank inside a value from being read as form
        // syntax. The extra text is appended as it is, so it has to begin with "&" and be encoded
        // already.
        const QString body = "user=" + QUrl::toPercentEncoding(user) + "&psw=" + QUrl::toPercentEncoding(password) +
                             "&Submit=" + QUrl::toPercentEncoding("  Accedi  ") + extra;
        return request(visitor, "login.php", &body);
    }

    // The derived fixtures use this same pointer. That works because GoogleTest finishes one
    // suite, with its TearDownTestSuite(), before it sets up the next.
    static std::unique_ptr<Server> server;
};

std::unique_ptr<ReservedArea::Server> ReservedArea::server;

TEST_F(ReservedArea, AnonymousVisitorIsSentToTheLoginPage)
{
    Visitor anonymous;
    const Response page = request(anonymous, "pg003.php");
    EXPECT_EQ(page.status, 303);
    EXPECT_EQ(page.location, "login.html");
    // A redirect can still carry a body, so the protected text is looked for as well.
    EXPECT_FALSE(page.body.contains("RISERVATO"));
}

TEST_F(ReservedArea, RightPasswordAdmitsAndLeadsBackToTheAskedPage)
{
    Visitor visitor;
    // Has to come before the login: this refused request makes the site remember pg003.php as the
    // page to return to, and it yields the cookie to compare with.
    const QString anonymousCookie = request(visitor, "pg003.php").cookie;
    // This password contains an apostrophe, a blank and a backslash, so the login succeeds only if
    // none of them is changed on the way.
    const Response admitted = login(visitor, "mario", "L'orto \\ segreto");
    EXPECT_EQ(admitted.status, 303);
    EXPECT_EQ(admitted.location, "pg003.php");
    EXPECT_NE(admitted.cookie, anonymousCookie) << "the session id must change on login";
    const Response page = request(visitor, "pg003.php");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("RISERVATO"));
}

TEST_F(ReservedArea, LoginWithoutAskedPageLeadsHome)
{
    Visitor visitor;
    // No reserved page was asked for before, so there is no target to return to and the home page
    // is used.
    const Response admitted = login(visitor, "admin", "742");
    EXPECT_EQ(admitted.location, "home.html");
    EXPECT_EQ(request(visitor, "pg003.php").status, 200);
}

// One login that must fail; what describes the case in the test's name and messages.
struct Refused
{
    const char *what;
    const char *user;
    const char *password;
};

// GoogleTest finds this function by its name and argument type, so it has to stay in the namespace
// of Refused; without it the bytes of the struct would be printed.
void PrintTo(const Refused &refused, std::ostream *os)
{
    *os << refused.what;
}

class ReservedAreaRefusal : public ReservedArea, public ::testing::WithParamInterface<Refused>
{
};

TEST_P(ReservedAreaRefusal, DoesNotAdmit)
{
    Visitor visitor;
    // Gives the session a page to return to, so a login admitted by mistake would show pg003.php
    // as its location.
    request(visitor, "pg003.php");
    const Response attempt = login(visitor, GetParam().user, GetParam().password);
    EXPECT_EQ(attempt.location, "login.html");
    // The redirect alone does not prove that the session stayed closed, so the page is asked for
    // once more.
    const Response page = request(visitor, "pg003.php");
    EXPECT_EQ(page.location, "login.html");
    EXPECT_FALSE(page.body.contains("RISERVATO"));
}

// Most cases are one step away from a login that works. The third sends the very password that was
// hashed for its account, the empty one, and must be refused all the same.
INSTANTIATE_TEST_SUITE_P(Attempts, ReservedAreaRefusal,
                         ::testing::Values(Refused{"wrong password", "admin", "743"},
                                           Refused{"empty password", "admin", ""},
                                           Refused{"empty password of an account hashed so", "ospite", ""},
                                           Refused{"unknown user", "luigi", "742"},
                                           Refused{"user name of another case", "Admin", "742"},
                                           Refused{"another account's password", "mario", "742"}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so "wrong
                             // password" becomes "wrong_password". The results have to differ from
                             // one another.
                             QString name = QString(info.param.what).replace(QRegularExpression("[^A-Za-z]"), "_");
                             return name.toStdString();
                         });

TEST_F(ReservedArea, LoginAcceptsOnlyPost)
{
    Visitor visitor;
    // Name and password are right but stand in the address of a GET request, so the way they are
    // sent is the only reason to refuse them.
    const Response get = request(visitor, "login.php?user=admin&psw=742");
    EXPECT_EQ(get.location, "login.html");
    EXPECT_EQ(request(visitor, "pg003.php").location, "login.html");
}

TEST_F(ReservedArea, ForgedJumpTargetsStayInsideTheSite)
{
    for (const QString &page : {QString("pg004.php"), QString("pg005.php")}) {
        // A new visitor for each page, because the return target is remembered with the session.
        Visitor visitor;
        request(visitor, page);
        const Response admitted =
            login(visitor, "admin", "742", "&jump=http%3A%2F%2Fexample.com%2F&JumpPage=..%2Foutside.html");
        EXPECT_EQ(admitted.status, 303);
        EXPECT_EQ(admitted.location, "home.html") << page.toStdString();
    }
}

// The same site with an idle limit of one second.
class IdleReservedArea : public ReservedArea
{
protected:
    // Hides the base class's function, so this suite gets a server of its own; the inherited
    // TearDownTestSuite() still removes it.
    static void SetUpTestSuite() { server = std::make_unique<Server>(1); }
};

TEST_F(IdleReservedArea, IdleSessionIsSentBackToTheLoginPage)
{
    Visitor visitor;
    login(visitor, "admin", "742");
    // Shows that the session was open, so the later redirect cannot come from a failed login.
    EXPECT_EQ(request(visitor, "pg003.php").status, 200);
    // 2.2 seconds count as at least 2 even on a clock of whole seconds, which is above the limit
    // of 1.
    QThread::msleep(2200);
    EXPECT_EQ(request(visitor, "pg003.php").location, "login.html");
}

// ------------------------------------------------------------------- models

const QRegularExpression variantName("^#[0-9A-F]{6}$");

// Models.ini: "[Vertical]" or "[Horizontal]", then "name;1" for a folder and
// "name;2" for a model of that folder.
QStringList modelPaths()
{
    QStringList models;
    // Both carry over from line to line: "[Vertical]", "A;1" and "B;2" in turn give
    // "Vertical/A/B".
    QString menuType, folder;
    for (const QByteArray &raw : readFile(programData + "/Models.ini").split('\n')) {
        // Trimming also removes the "\r" of a Windows line end, which would spoil the comparisons
        // below.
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

// Reads an INI file into section, key and value. Only the first "=" separates, so a value may
// contain more of them; other lines without one are skipped, and of a repeated key the last value
// stays.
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
        // A variant is a subfolder named by a colour in upper-case digits, such as "#0A1B2C";
        // subfolders with other names are not counted.
        const QStringList variants = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(variantName);
        EXPECT_GE(variants.size(), 2) << model.toStdString();
        EXPECT_LE(variants.size(), 4) << model.toStdString();
        for (const QString &variant : variants) {
            const QDir files(folder.filePath(variant));
            EXPECT_TRUE(files.exists("QxPrev.jpg")) << variant.toStdString();
            EXPECT_TRUE(files.exists("ar_menu0.gif")) << variant.toStdString();
            // QxPrev.jpg is compared with itself and so passes; any other name has to equal its
            // lower-case form.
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
    // The custom templates are added by path, so they are checked whether or not Models.ini names
    // them.
    for (const QString &menuType : {"Vertical", "Horizontal"})
        templates << programData + "/Models/" + menuType + "/Modello personalizzato/index.html";
    for (const QString &path : templates) {
        const QByteArray text = readFile(path);
        // Adds the path to every failure message of this round, since one test covers all
        // templates.
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(text.toLower().contains("<head>"));
        EXPECT_FALSE(text.toUpper().contains("<!DOCTYPE")) << "unit-less lengths need quirks mode";
        for (const char *placeholder : {"[QX_TITLE]", "[QX_MENU]", "[QX_CONTENT]", "[QX_NOTE]", "[QX_EMAIL]"})
            EXPECT_TRUE(text.contains(placeholder)) << placeholder;
        // Where char is signed, a byte from 0x80 up is negative and would pass the comparison
        // without the cast.
        for (const char byte : text)
            ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "plain ASCII only";
    }
}

TEST(ProgramModels, CustomModelTemplatesHoldTheirPlaceholders)
{
    for (const QString &menuType : {"Vertical", "Horizontal"}) {
        const QByteArray text = readFile(programData + "/Models/" + menuType + "/Modello personalizzato/index.html");
        SCOPED_TRACE(menuType.toStdString());
        // Replaced together with the blank in front of them.
        for (const char *placeholder : {" [QX_BODY_BG]", " [QX_BODY_SHADOW]", " [QX_TOP_BG]", " [QX_TOP_HEIGHT]",
                                        " [QX_TOP_WIDTH]", " [QX_MENU_BG]", " [QX_MAIN_BG]", " [QX_BOTTOM_BG]",
                                        " [QX_BOTTOM_HEIGHT]", " [QX_BOTTOM_FONT]"})
            EXPECT_TRUE(text.contains(placeholder)) << placeholder;
        // Unlike the placeholders above, this one needs no blank in front of it.
        EXPECT_TRUE(text.contains("[QX_TOP_CONTENT]"));
        EXPECT_FALSE(text.contains("\"[QX_")) << "a placeholder inside quotes would lose its blank";
        EXPECT_TRUE(QFile::exists(programData + "/Models/" + menuType + "/Modello personalizzato/QxPrev.jpg"));
    }
}

TEST(ProgramModels, SettingsHoldEveryKeyTheBuildReads)
{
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
    // The optional group lets an empty value pass as well as "#" with six upper-case hexadecimal
    // digits.
    const QRegularExpression colour("^(#[0-9A-F]{6})?$");
    for (const QString &model : modelPaths()) {
        const auto settings = readSettings(programData + "/Models/" + model + "/Settings.ini");
        for (auto section = keys.begin(); section != keys.end(); ++section) {
            for (const QString &key : section.value()) {
                SCOPED_TRACE((model + " [" + section.key() + "] " + key).toStdString());
                // A missing key ends the whole test, so keys and models after it are not reported
                // in that run.
                ASSERT_TRUE(settings[section.key()].contains(key));
                const QString value = settings[section.key()][key];
                if (key.endsWith("Col"))
                    EXPECT_TRUE(colour.match(value).hasMatch()) << value.toStdString();
                // Only the keys in the width map are measured: "Level Menu/Alpha" may have 3
                // characters, so "100" passes and "1000" fails.
                if (width.contains(section.key() + "/" + key))
                    EXPECT_LE(value.size(), width[section.key() + "/" + key]);
            }
        }
        // Text that is not a number becomes 0, which is outside the range and fails too.
        const int levelWidth = settings["Level Menu"]["Width"].toInt();
        EXPECT_TRUE(levelWidth >= 30 && levelWidth <= 150) << "the level editor's range";
    }
}

TEST(ProgramPictures, EveryPictureThePagesNameIsAGif)
{
    for (const char *name : {"ar_menu.gif", "ar_menu0.gif", "mnuline.gif", "qx_email.gif", "SS_Prev.gif",
                             "SS_Next.gif", "SS_Play.gif", "SS_Pause.gif", "SS_Close.gif", "SS_FullScreen.gif"}) {
        // GIF files begin with "GIF87a" or "GIF89a", so the first four characters fit both; a
        // missing file reads as empty and fails.
        EXPECT_TRUE(readFile(programData + "/res/" + name).startsWith("GIF8")) << name;
    }
}

} // namespace
