/*
 * Checks that grouping a site copies the files it refers to into one folder and points the
 * references at the copies. Each test writes small source files, sets them as references on the
 * site, its pages or their links, runs GroupFile and compares the references, the folder's
 * contents, the failures and the progress messages. The source and group folders are separate, so
 * a changed path shows that a copy was made and adopted.
 */
#include "AppFolders.h"
#include "CurrentFolder.h"
#include "ProjectFileCollector.h"
#include "ProjectFileTestSite.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class Collecting : public testing::Test
{
protected:
    void SetUp() override
    {
        // The log is a file that outlives a test, so it is removed first; otherwise the checks on
        // its text would see entries of earlier tests.
        QFile::remove(AppFolders::errorLogPath());
        // This only names a folder below the test's own; GroupFile has to create it.
        site.setGroupFolder(group.file(QStringLiteral("raccolta")));
        site.setBuildStatusHandler(
            [this](const QString &message, qint16 percent) { progress.emplace_back(message, percent); });
    }
    // Runs while all members still exist. Members are destroyed in reverse order, so progress,
    // which the status handler writes to, would be gone before the site's own destructor runs.
    void TearDown() override { site.Reset(); }

    QString collected(const QString &name) const { return site.GroupFolder() + QLatin1Char('/') + name; }
    QStringList groupFiles() const { return QDir(site.GroupFolder()).entryList(QDir::Files, QDir::Name); }

    TestFolder sources;
    TestFolder group;
    ScriptedPrompter prompter;
    // Refers to prompter, so it must be declared after it and is destroyed before it.
    PrompterScope prompterScope{prompter};
    Site site;
    std::vector<std::pair<QString, qint16>> progress;
};

TEST_F(Collecting, EveryReferenceOfTheSiteAndItsPagesNamesItsCopy)
{
    // Each file holds its own name as content, so reading a copy back tells which source it came
    // from.
    const auto source = [this](const char *name) { return sources.write(name, QByteArray(name)); };
    site.setIcon(source("icona.ico"));
    site.MenuSub().setBullet(source("punto.gif"));
    site.LinkStyle().setIcon(source("mano.cur"));
    site.Custom().setBodyImage(source("corpo.jpg"));
    site.Custom().setBottomImage(source("piede.jpg"));
    site.Custom().setMainImage(source("main.jpg"));
    site.Custom().setMenuImage(source("menu.jpg"));
    site.Custom().setTopImage(source("testa.jpg"));
    site.PageIntro().setFileName(source("intro.swf"));
    site.PageIntro().setSound(source("musica.mid"));
    site.PageIntro().setLangFile(2, source("it.gif"));
    FileObjectDouble &picture = AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_01"), 0);
    picture.fileName = source("foto.jpg");
    picture.link = MakeLink(Link::File, source("guida.pdf") + QStringLiteral("|1"));
    Page &page = AddPage(site, QStringLiteral("pg1"), QStringLiteral("menu"), 1, QStringLiteral("Una"));
    FileObjectDouble &text = AddFileObject(page, ObjKind::Text, QStringLiteral("0_01"), 0);
    AppendLink(text.links, MakeLink(Link::Url, QStringLiteral("http://example.it/|1"), 1));
    // The link data is a path followed by fields split by bars. A rewritten link has the path and
    // four fields: this one loses its extra sixth part, while the guida.pdf link above, with a
    // single field, is filled up with empty ones to |1|||.
    AppendLink(text.links, MakeLink(Link::File, source("listino.xls") + QStringLiteral("|0|640|480|1|extra"), 2));

    const QString before = CurrentFolder::path();
    ASSERT_TRUE(site.GroupFile());
    EXPECT_TRUE(site.GroupFailures().isEmpty());
    EXPECT_EQ(CurrentFolder::path(), before) << "the current folder is given back";

    EXPECT_EQ(site.Icon(), collected("icona.ico"));
    EXPECT_EQ(site.MenuSub().Bullet(), collected("punto.gif"));
    EXPECT_EQ(site.LinkStyle().Icon(), collected("mano.cur"));
    EXPECT_EQ(site.Custom().BodyImage(), collected("corpo.jpg"));
    EXPECT_EQ(site.Custom().BottomImage(), collected("piede.jpg"));
    EXPECT_EQ(site.Custom().MainImage(), collected("main.jpg"));
    EXPECT_EQ(site.Custom().MenuImage(), collected("menu.jpg"));
    EXPECT_EQ(site.Custom().TopImage(), collected("testa.jpg"));
    EXPECT_EQ(site.PageIntro().FileName(), collected("intro.swf"));
    EXPECT_EQ(site.PageIntro().Sound(), collected("musica.mid"));
    EXPECT_EQ(site.PageIntro().LangFile(2), collected("it.gif"));
    EXPECT_TRUE(site.PageIntro().LangFile(0).isEmpty()) << "an empty reference stays empty";
    EXPECT_EQ(picture.fileName, collected("foto.jpg"));
    EXPECT_EQ(picture.link.Data(), collected("guida.pdf") + "|1|||");
    EXPECT_EQ(text.links.Item(1).Data(), "http://example.it/|1") << "only file links are collected";
    EXPECT_EQ(text.links.Item(2).Data(), collected("listino.xls") + "|0|640|480|1");
    EXPECT_EQ(sources.read(site.Icon()), "icona.ico");
    // Eleven files come from the site's own settings and intro, and three from the pages:
    // foto.jpg, guida.pdf and listino.xls.
    EXPECT_EQ(groupFiles().size(), 14);
    EXPECT_TRUE(ErrorLogText().isEmpty());
}

TEST_F(Collecting, TwoFilesWithOneNameGetTwoCopiesAndOneFileTwiceGetsOne)
{
    const QString first = sources.write(QStringLiteral("a/photo.jpg"), "first");
    const QString second = sources.write(QStringLiteral("b/photo.jpg"), "second one");
    site.setIcon(first);
    FileObjectDouble &picture = AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_01"), 0);
    picture.fileName = second;
    // The link names the icon's source again, so it must get the icon's copy, photo.jpg, and not a
    // third file. Copies are matched by source path, not by name.
    picture.link = MakeLink(Link::File, first + QStringLiteral("|1|0|0|0"));

    ASSERT_TRUE(site.GroupFile());
    EXPECT_EQ(site.Icon(), collected("photo.jpg"));
    EXPECT_EQ(picture.fileName, collected("photo(1).jpg"));
    EXPECT_EQ(picture.link.Data(), collected("photo.jpg") + "|1|0|0|0") << "the same file is copied once";
    EXPECT_EQ(groupFiles(), (QStringList{"photo(1).jpg", "photo.jpg"}));
    EXPECT_EQ(group.read(collected("photo(1).jpg")), "second one");
    // The copy carries the modification time of its source rather than the time of copying.
    EXPECT_EQ(QFileInfo(collected("photo.jpg")).lastModified(), QFileInfo(first).lastModified());
}

TEST_F(Collecting, ASecondRunCopiesNothingAndChangesNothing)
{
    site.setIcon(sources.write(QStringLiteral("icona.ico"), "i"));
    FileObjectDouble &picture = AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_01"), 0);
    picture.fileName = sources.write(QStringLiteral("foto.jpg"), "f");
    ASSERT_TRUE(site.GroupFile());
    const QString icon = site.Icon();
    const QString photo = picture.fileName;
    const QStringList files = groupFiles();

    // The references now point into the group folder itself. Copying them again would meet its own
    // files and produce names such as foto(1).jpg.
    ASSERT_TRUE(site.GroupFile());
    EXPECT_EQ(site.Icon(), icon);
    EXPECT_EQ(picture.fileName, photo);
    EXPECT_EQ(groupFiles(), files);
}

TEST_F(Collecting, AFileThatCannotBeCopiedKeepsItsReferenceAndIsReported)
{
    const QString gone = sources.file(QStringLiteral("sparito.jpg"));
    const QString goneDocument = sources.file(QStringLiteral("sparito.pdf"));
    site.setIcon(gone);
    site.Custom().setTopImage(sources.write(QStringLiteral("testa.jpg"), "t"));
    FileObjectDouble &picture = AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_01"), 0);
    // The sixth part reveals whether the link was touched: a rewritten link would have lost it, so
    // finding it afterwards proves the data was left as it was.
    picture.link = MakeLink(Link::File, goneDocument + QStringLiteral("|1|0|0|0|6"));

    EXPECT_FALSE(site.GroupFile());
    EXPECT_EQ(site.Icon(), gone);
    EXPECT_EQ(picture.link.Data(), goneDocument + "|1|0|0|0|6");
    EXPECT_EQ(site.Custom().TopImage(), collected("testa.jpg")) << "collecting goes on";
    // Failures are listed in the order met, the site's icon before the link on the home page.
    EXPECT_EQ(site.GroupFailures(), (QStringList{gone, goneDocument}));
    EXPECT_TRUE(ErrorLogText().contains("FileUniqueCopy: " + gone));
    // The closing empty message with 0 percent is sent after a failed run as well.
    EXPECT_EQ(progress.back(), std::make_pair(QString(), qint16(0)));
}

TEST_F(Collecting, AGroupFolderThatCannotBeMadeChangesNothingAndLeavesTheWarningForTheWindow)
{
    const QString blocker = sources.write(QStringLiteral("file"), "not a folder");
    site.setIcon(sources.write(QStringLiteral("icona.ico"), "i"));
    const QString icon = site.Icon();

    // A folder cannot be made below a plain file, so the first warning names the path with a slash
    // added. An empty or blank setting has no path to name, and the warning is the text alone.
    const std::pair<QString, QString> cases[] = {
        {blocker + QStringLiteral("/raccolta"), blocker + QStringLiteral("/raccolta/\r\r") + GetResText(10)},
        {QString(), GetResText(10)},
        {QStringLiteral("  "), GetResText(10)},
    };
    for (const auto &[groupFolder, warning] : cases) {
        site.setGroupFolder(groupFolder);
        EXPECT_FALSE(site.GroupFile()) << groupFolder.toStdString();
        EXPECT_EQ(site.Icon(), icon);
        // The same site is used for all three cases, so a single notice also shows that a run
        // drops the notices of the one before.
        EXPECT_EQ(site.GroupNotices(), (SiteNotices{{SiteNotice::Kind::Warning, warning}}));
        EXPECT_TRUE(prompter.shown().isEmpty()) << "grouping asks nothing";
        EXPECT_TRUE(progress.empty());
    }
}

TEST_F(Collecting, ProgressNamesEachPageAndEndsWithTheEmptyMessage)
{
    const QString creating = GetResText(5002) + QLatin1Char(' ');
    for (int n = 1; n <= 3; ++n)
        AddPage(site, QStringLiteral("pg%1").arg(n), QStringLiteral("menu"), n, QStringLiteral("Pagina %1").arg(n));
    ASSERT_TRUE(site.GroupFile());
    // With three pages, page n stands at n * 100 / 4, giving 25, 50 and 75. The home page comes
    // first at 90 / 4 = 22.5, kept as 22; in a site without other pages it stands at 90 / 1 = 90.
    const std::vector<std::pair<QString, qint16>> expected = {
        {creating + "Home Page", 22}, {creating + "Pagina 1", 25}, {creating + "Pagina 2", 50},
        {creating + "Pagina 3", 75},  {QString(), 0}};
    EXPECT_EQ(progress, expected);

    Site alone;
    alone.setGroupFolder(site.GroupFolder());
    progress.clear();
    alone.setBuildStatusHandler([this](const QString &m, qint16 p) { progress.emplace_back(m, p); });
    ASSERT_TRUE(alone.GroupFile());
    const std::vector<std::pair<QString, qint16>> homeOnly = {{creating + "Home Page", 90}, {QString(), 0}};
    EXPECT_EQ(progress, homeOnly);
}

} // namespace
