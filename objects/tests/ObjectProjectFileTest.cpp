// Projects holding HTML-code, Flash and video objects: saved, loaded,
// refused when damaged, and collected into one folder.

#include "ObjectTestPrinters.h"
#include "AppFolders.h"
#include "FlashObject.h"
#include "HTMLObject.h"
#include "MemoryCredentialStore.h"
#include "PageObjectFactory.h"
#include "PageObjectKinds.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "VideoObject.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests that fill a site, write it to a project file and read it back into another site. The
// objects' files lie in the sources folder and the projects in folder.
class ObjectProjects : public ProjectFileFixture
{
protected:
    // One test takes the Flash kind out of the registry, which outlives the fixture. Registering
    // all kinds again keeps that from reaching the tests that run later.
    void TearDown() override
    {
        ProjectFileFixture::TearDown();
        RegisterPageObjectKinds();
    }

    // The home page with one object of each kind, and a page with a video.
    void fill()
    {
        Page &home = site.PageHome();
        // Three columns make the indexes below fit: the code takes cell 0, the movie takes cells 1
        // and 2 with its Hor of 2, and the sound at index 3 begins the second row.
        home.setCols(3);
        HTMLObject &code = placeOn<HTMLObject>(home, "7_01", 0);
        code.setText("<b>ciao</b>");
        code.setHeight(90);
        code.Aspect()->setTitle("Codice");
        FlashObject &flash = placeOn<FlashObject>(home, "2_02", 1);
        flash.setFileName(sources.write("film.swf", "FWS movie"));
        flash.setWidth(320);
        flash.setHeight(200);
        flash.setHor(2);
        VideoObject &sound = placeOn<VideoObject>(home, "3_03", 3);
        sound.setFileName(sources.write("canzone.mp3", "ID3"));
        sound.setShowControls(true);
        sound.setDoLoop(false);
        Page &other = AddPage(site, "pg001", "menu", 0, "Filmati");
        VideoObject &video = placeOn<VideoObject>(other, "3_01", 0);
        video.setFileName(sources.write("gita.avi", "RIFF"));
        // An object that is not filled still has a file name here, so a save that skips empty
        // objects or their fields would be noticed.
        video.setFilled(false);
    }
};

TEST_F(ObjectProjects, AProjectWithTheThreeKindsComesBackWhole)
{
    fill();
    const QString file = saved("oggetti.vkd");
    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();

    const PageObjects &home = loaded.PageHome().Objects();
    ASSERT_EQ(home.Count(), 3);
    // A cast to a reference throws when the object is of another kind, so each of these lines also
    // checks that the right class was created.
    const auto &code = dynamic_cast<const HTMLObject &>(home.Item("7_01"));
    EXPECT_EQ(code.Text(), "<b>ciao</b>");
    EXPECT_EQ(code.Height(), 90);
    EXPECT_EQ(code.Aspect()->Title(), "Codice");
    const auto &flash = dynamic_cast<const FlashObject &>(home.Item("2_02"));
    EXPECT_EQ(flash.FileName(), sources.file("film.swf"));
    EXPECT_EQ(flash.Width(), 320);
    EXPECT_EQ(flash.Height(), 200);
    EXPECT_EQ(flash.Hor(), 2);
    EXPECT_EQ(flash.Index(), 1);
    const auto &sound = dynamic_cast<const VideoObject &>(home.Item("3_03"));
    EXPECT_TRUE(sound.ShowControls());
    EXPECT_FALSE(sound.DoLoop());
    // The objects must point to the page of the loaded site, not to the one they were saved from,
    // and must ask for a build because the project file holds no markup.
    for (const PageObject &object : home) {
        EXPECT_EQ(object.Page(), &loaded.PageHome());
        EXPECT_TRUE(object.ReBuild());
    }
    const auto &video = dynamic_cast<const VideoObject &>(loaded.Pages().Item("pg001").Objects().Item("3_01"));
    EXPECT_FALSE(video.Filled()) << "an empty object keeps its record";
    EXPECT_EQ(video.FileName(), sources.file("gita.avi"));

    EXPECT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    // Comparing the two files covers the fields that no line above looks at: one lost or changed
    // while loading would give other bytes.
    EXPECT_EQ(folder.read(folder.file("di_nuovo.vkd")), folder.read(file)) << "saved again byte for byte";
    loaded.Reset();
}

TEST_F(ObjectProjects, EveryCutOfTheObjectsIsALoadErrorNeverACrash)
{
    fill();
    const QByteArray whole = folder.read(saved("oggetti.vkd"));
    // From the first object's key to the end of the file.
    const qsizetype firstObject = whole.indexOf("7_01") - 12;
    // A key that is not found gives -1 and so a negative start, which stops the test here instead
    // of running a meaningless loop.
    ASSERT_GT(firstObject, 0);
    // Each step keeps one byte more. The loop ends before the full size, since the uncut file is
    // valid and would load.
    for (qsizetype cut = firstObject; cut < whole.size(); ++cut) {
        folder.write("tagliato.vkd", whole.left(cut));
        Site cutSite;
        EXPECT_FALSE(cutSite.Load(folder.file("tagliato.vkd"))) << "cut at " << cut;
        cutSite.Reset();
    }
}

TEST_F(ObjectProjects, AKindNotBuiltIsRefusedWithAnErrorNamingIt)
{
    fill();
    const QString file = saved("oggetti.vkd");
    // The builder is removed only after saving, so the file is intact and the load alone can fail.
    // The error's kind 2 is the number of the Flash object.
    RegisterPageObjectKind(ObjKind::Flash, nullptr);
    Site loaded;
    EXPECT_FALSE(loaded.Load(file));
    EXPECT_TRUE(ErrorLogText().contains("Site.Load: 10000 (Invalid file format: no page object of kind 2)."))
        << ErrorLogText().toStdString();
    loaded.Reset();
}

TEST_F(ObjectProjects, AnObjectOffTheGridIsALoadError)
{
    struct Case
    {
        qint16 index, hor, ver;
    };
    // Each case breaks a single rule: the index may not be negative, and Hor and Ver must be at
    // least 1. The other values stay valid, so one check cannot hide the absence of another.
    for (const Case &c : {Case{-1, 1, 1}, Case{0, 0, 1}, Case{0, 1, 0}, Case{0, -2, 1}}) {
        Site damaged;
        HTMLObject &code = placeOn<HTMLObject>(damaged.PageHome(), "7_01", c.index);
        code.setHor(c.hor);
        code.setVer(c.ver);
        const QString file = folder.file("fuori.vkd");
        // Saving accepts such values, which lets the test make the damaged file with the normal
        // writer; the refusal belongs to loading.
        ASSERT_TRUE(damaged.Save(file));
        damaged.Reset();
        Site loaded;
        EXPECT_FALSE(loaded.Load(file)) << c.index << " " << c.hor << " " << c.ver;
        loaded.Reset();
    }
}

TEST_F(ObjectProjects, CollectingCopiesTheFlashAndMediaFilesAndNamesTheCopies)
{
    fill();
    // A folder apart from the sources, so that a path which still points to the original cannot be
    // taken for a copy.
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    ASSERT_TRUE(collector.GroupFile()) << collector.Failures().join(", ").toStdString();

    const auto &flash = dynamic_cast<const FlashObject &>(site.PageHome().Objects().Item("2_02"));
    const auto &sound = dynamic_cast<const VideoObject &>(site.PageHome().Objects().Item("3_03"));
    const auto &video = dynamic_cast<const VideoObject &>(site.Pages().Item("pg001").Objects().Item("3_01"));
    // After collecting, the objects themselves name the copies, including the video on the second
    // page, so a later save refers to the new folder.
    EXPECT_EQ(flash.FileName(), group.file("raccolta/film.swf"));
    EXPECT_EQ(sound.FileName(), group.file("raccolta/canzone.mp3"));
    EXPECT_EQ(video.FileName(), group.file("raccolta/gita.avi"));
    EXPECT_EQ(group.read("raccolta/film.swf"), "FWS movie");
    EXPECT_EQ(group.read("raccolta/gita.avi"), "RIFF");
}

TEST_F(ObjectProjects, AFileThatCannotBeCollectedKeepsItsReference)
{
    Page &home = site.PageHome();
    FlashObject &flash = placeOn<FlashObject>(home, "2_01", 0);
    // Only the path is made here and no file is written, so the copy has to fail.
    const QString missing = sources.file("sparito.swf");
    flash.setFileName(missing);
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    EXPECT_FALSE(collector.GroupFile());
    EXPECT_EQ(collector.Failures(), QStringList{missing});
    // The old path stays, because a reference to a copy that was never made would lose the only
    // hint to the file.
    EXPECT_EQ(flash.FileName(), missing);
}

} // namespace
