// Lumbra installed as a user installs it, and used from there: the setup
// medium the build makes (build/setup), copied, started by its launcher
// (install.sh, as the README says) in a fresh home and walked through with the
// automation agent preloaded; then the installed Lumbra, started as its menu
// entry starts it, builds a site whose text box holds typed HTML.  The
// installed program folder must hold every file the programs open, its
// measuring process and the script the browsers measure with among them: the
// box gets the height the browsers measure, the height the program in the
// build folder gives the same project, and no estimate.

#include "AgentClient.h"
#include "DesktopEntry.h"
#include "QStringPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Json = QJsonObject;

QString str(const Json &json, const char *key)
{
    return json.value(QLatin1String(key)).toString();
}

QString compact(const Json &json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The typed HTML: some paragraphs, a list and a table, which the browsers lay
// out some two hundred pixels high in a box of the default width.
const QString TypedHtml = QStringLiteral(
    "<h3>Orari della bottega</h3><p>Aperti dal marted\u00ec al sabato, dalle nove alle diciannove.</p>"
    "<ul><li>Vasi</li><li>Piatti</li><li>Ciotole</li></ul>"
    "<table border=\"1\"><tr><td>Luned\u00ec</td><td>chiuso</td></tr><tr><td>Domenica</td><td>su appuntamento</td>"
    "</tr></table>");

// A folder's files and sub-folders copied into another.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator entries(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString copy = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(path, copy))
            return false;
        QFile::setPermissions(copy, QFile(path).permissions());
    }
    return true;
}

// One program run with the agent preloaded, in a home folder of its own.
class Session
{
public:
    Session(const QString &home, const QString &launcherList)
        : m_home(home)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        m_environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        // The fonts the test program pinned for itself are no user's: the
        // programs pin their own, from their own folder.
        m_environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        // The desktop's launcher notes what a program opens in the browser.
        const QString bin = home + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QDir().mkpath(home + QStringLiteral("/tmp"));
        QFile launcher(bin + QStringLiteral("/xdg-open"));
        if (launcher.open(QIODevice::WriteOnly))
            launcher.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + launcherList.toUtf8() + "\"\n");
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + m_environment.value(QStringLiteral("PATH")));
    }

    QString home() const { return m_home; }

    bool start(const QString &program, const QStringList &arguments = {})
    {
        return m_app.start(program, QStringLiteral(LUMBRA_AGENT_LIBRARY), m_home + QStringLiteral("/agent.sock"),
                           arguments, m_environment);
    }
    AgentClient &app() { return m_app; }

    // A command; after a failed step the session does nothing more, so
    // that the first failure is the one reported.
    Json call(const QString &command, Json request = {})
    {
        if (m_broken)
            return {};
        const Json reply = m_app.call(command, request);
        if (reply.contains(QStringLiteral("error")))
            fail(command + QStringLiteral(": ") + str(reply, "error"));
        return reply;
    }
    bool broken() const { return m_broken; }
    bool exists(const Json &selector)
    {
        return !m_app.call(QStringLiteral("find"), selector).value(QStringLiteral("found")).toArray().isEmpty();
    }
    bool waitFor(const std::function<bool()> &condition, const QString &what)
    {
        if (!m_broken && !AgentClient::waitFor(condition))
            fail(what);
        return !m_broken;
    }
    bool waitWidget(const Json &selector)
    {
        return waitFor([&] { return exists(selector); }, QStringLiteral("no widget ") + compact(selector));
    }
    void click(const Json &selector)
    {
        if (waitWidget(selector))
            call(QStringLiteral("click"), selector);
    }
    void click(const char *name) { click(Json{{"name", name}}); }
    // Text typed over what the widget holds.
    void type(Json selector, const QString &text)
    {
        if (!waitWidget(selector))
            return;
        selector[QStringLiteral("value")] = text;
        selector[QStringLiteral("replace")] = true;
        call(QStringLiteral("type"), selector);
    }
    QString textOf(const Json &selector) { return str(call(QStringLiteral("read"), selector), "text"); }
    // The panel or editor title above the client area.
    void waitTitle(const QString &title)
    {
        waitFor([&] { return exists({{"name", "lblTitle"}, {"text", title}}); },
                QStringLiteral("the title is not ") + title);
    }
    QString modal() { return str(m_app.call(QStringLiteral("windows")), "modal"); }

    // Esci, Sì, and the program's end; a program that failed a step is ended.
    void quit()
    {
        click("qxbExit");
        click({{"class", "QPushButton"}, {"text", "S\u00ec"}});
        if (!m_broken && m_app.waitForEnd(AgentClient::PatienceMs) != 0)
            fail(QStringLiteral("the program ") + m_app.state());
        m_app.stop();
    }

private:
    void fail(const QString &what)
    {
        m_broken = true;
        // What the program shows, as its agent lists it.
        ADD_FAILURE() << what.toStdString() << "; shown: " << compact(m_app.call(QStringLiteral("windows"))).toStdString();
    }

    QString m_home;
    QProcessEnvironment m_environment;
    bool m_broken = false;
    AgentClient m_app;
};

// What a Test build showed: the rows of its build report (none when it
// ended without one) and the page it opened in the browser.
struct TestBuild
{
    QStringList reportRows;
    QString page;
};

class InstalledLumbra : public testing::Test
{
protected:
    QString openedList() const { return m_work.filePath(QStringLiteral("opened.txt")); }
    QStringList opened() const { return fileText(openedList()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QString projectPath() const { return m_work.filePath(QStringLiteral("Bottega.vkd")); }

    // The launcher of a copy of the medium, in a fresh home: Avanti,
    // Accetta, Installa into the folder it offers, Fine.
    void install(Session &session)
    {
        const QString medium = m_work.filePath(QStringLiteral("supporto"));
        ASSERT_TRUE(copyTree(QStringLiteral(VKDSETUP_MEDIUM), medium));
        ASSERT_TRUE(session.start(medium + QStringLiteral("/install.sh"))) << session.app().output().toStdString();
        for (const char *button : {"Avanti", "Accetta"})
            session.click({{"class", "QPushButton"}, {"text", button}});
        ASSERT_TRUE(session.waitWidget({{"class", "QLineEdit"}}));
        EXPECT_EQ(session.textOf({{"class", "QLineEdit"}}), session.home() + QStringLiteral("/.local/lib/Lumbra"));
        session.click({{"class", "QPushButton"}, {"text", "Installa"}});
        session.click({{"class", "QPushButton"}, {"text", "Fine"}});
        ASSERT_FALSE(session.broken());
        ASSERT_EQ(session.app().waitForEnd(AgentClient::PatienceMs), 0)
            << "the installer " << session.app().state().toStdString() << ": " << fileText(medium + "/tqSetup.log").toStdString();
    }

    // A new project of one page whose text box holds the typed HTML, saved.
    void makeProject(Session &session)
    {
        session.waitTitle(QStringLiteral("Benvenuti in Vantrel Lumbra!"));
        session.click("qxbNext");
        session.waitTitle(QStringLiteral("Scelta del progetto"));
        session.click("qxbNext");
        session.waitTitle(QStringLiteral("Impostazioni generali"));
        session.click("qxbSection2");
        session.waitTitle(QStringLiteral("Inserimento degli oggetti"));
        // The text from the palette into the grid's first cell, and its editor.
        session.call(QStringLiteral("drag"), Json{{"name", "picPgStr"}, {"from", QJsonArray{415, 22}}, {"to", QJsonArray{96, 77}}});
        session.call(QStringLiteral("click"), Json{{"name", "picPgStr"}, {"x", 96}, {"y", 77}, {"double", true}});
        session.waitTitle(QStringLiteral("Oggetto Testo"));
        session.click({{"class", "QToolButton"}, {"text", "Consente l'inserimento di codice HTML"}});
        const Json box{{"name", "atxText"}};
        session.click(box);
        session.type(box, TypedHtml);
        session.waitFor([&] { return session.textOf(box).endsWith("</table>"); }, QStringLiteral("the text was not typed"));
        session.click("qxbPopUpPanel0");
        session.waitTitle(QStringLiteral("Inserimento degli oggetti"));
        session.click("qxbSave");
        session.type({{"name", "fileNameEdit"}}, projectPath() + QLatin1Char('\n'));
        session.waitFor([&] { return QFile::exists(projectPath()); }, QStringLiteral("the project was not saved"));
    }

    // Prova: the report of the build, read and closed, and the page it opens.
    TestBuild testSite(Session &session)
    {
        TestBuild build;
        QFile::remove(openedList());
        session.click("qxbTest");
        session.waitFor([&] { return !opened().isEmpty() || session.modal() == "frmBuildReport"; },
                        QStringLiteral("Test showed nothing"));
        if (session.modal() == QLatin1String("frmBuildReport")) {
            const Json report = session.call(QStringLiteral("read"), Json{{"window", "frmBuildReport"}, {"name", "lvwReport"}});
            for (const QJsonValue &item : report.value(QStringLiteral("items")).toArray())
                build.reportRows << compact(item.toObject());
            session.click(Json{{"window", "frmBuildReport"}, {"name", "cmdOk"}});
        }
        session.waitFor([&] { return !opened().isEmpty(); }, QStringLiteral("Test opened no page"));
        build.page = opened().value(0);
        return build;
    }

    QTemporaryDir m_work;
};

// The height the built page gives the text box of the typed HTML: that of
// the last box placed before its text.
int typedBoxHeight(const QString &page)
{
    const QString html = fileText(QUrl(page).toLocalFile());
    const QString before = html.left(html.indexOf(QStringLiteral("<h3>Orari")));
    int height = -1;
    QRegularExpressionMatchIterator boxes =
        QRegularExpression(QStringLiteral("<div id=\"[^\"]*\" style=\"[^\"]*\\bheight:(\\d+)px")).globalMatch(before);
    while (boxes.hasNext())
        height = boxes.next().captured(1).toInt();
    return height;
}

TEST_F(InstalledLumbra, BuildsTypedHtmlAtTheHeightTheBrowsersMeasure)
{
    Session installing(m_work.filePath(QStringLiteral("casa")), openedList());
    ASSERT_NO_FATAL_FAILURE(install(installing));
    const QString folder = installing.home() + QStringLiteral("/.local/lib/Lumbra");
    // As the menu entry starts it.
    const QString exec = DesktopEntry::readValue(
        installing.home() + QStringLiteral("/.local/share/applications/vantrel/lumbra.desktop"), QStringLiteral("Exec"));
    ASSERT_EQ(exec, folder + QStringLiteral("/lumbra %f"));
    QStringList command = QProcess::splitCommand(exec);
    command.removeAll(QStringLiteral("%f"));
    ASSERT_TRUE(installing.start(command.takeFirst(), command)) << installing.app().output().toStdString();
    makeProject(installing);
    const TestBuild installed = testSite(installing);
    installing.quit();
    ASSERT_FALSE(installing.broken());
    EXPECT_TRUE(QUrl(installed.page).toLocalFile().startsWith(installing.home())) << installed.page.toStdString();

    // The same project in the program of the build folder, in a home of its own.
    Session building(m_work.filePath(QStringLiteral("casa-build")), openedList());
    ASSERT_TRUE(building.start(QStringLiteral(LUMBRA_PROGRAM), {projectPath()})) << building.app().output().toStdString();
    building.waitTitle(QStringLiteral("Scelta del progetto"));
    building.click("qxbNext");
    building.waitTitle(QStringLiteral("Impostazioni generali"));
    const TestBuild built = testSite(building);
    building.quit();
    ASSERT_FALSE(building.broken());

    // Both browsers measured the box, in each program: no estimate, and
    // no other row, in a report (a Test without problems shows none).
    EXPECT_EQ(installed.reportRows.join('\n'), QString());
    EXPECT_EQ(built.reportRows.join('\n'), QString());
    const int height = typedBoxHeight(built.page);
    EXPECT_GT(height, 0) << "no box holds the text in " << built.page.toStdString();
    EXPECT_EQ(typedBoxHeight(installed.page), height);
}

} // namespace
