// Projects holding image and slide-show objects: saved and loaded whole,
// and collected into one folder with every picture and linked file.

#include "ObjectTestPrinters.h"
#include "AppFolders.h"
#include "ImageObject.h"
#include "MemoryCredentialStore.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A test calls fill() first and then reaches the placed objects through image() and show(), which
// look them up in site by page and key at each call. They therefore see what collecting has
// changed in site, not what a project loaded into another Site holds.
class ImageAndSlidesProjects : public ProjectFileFixture
{
protected:
    // An image with a linked file on the home page; a show of two slides,
    // one linking to a file, on a page of its own.
    void fill()
    {
        // The number before the underscore in a key is the object's kind: 1 for an image, 6 for a
        // slide show.
        ImageObject &image = placeOn<ImageObject>(site.PageHome(), "1_00", 0);
        image.setFileName(sources.write("foto/porto.jpg", "JPEG porto"));
        image.setDescription("Il porto");
        image.setRotate(270);
        image.setCropW(100);
        image.setCropH(80);
        // The switch and its value are separate fields, so both are set away from zero to show up
        // if either is lost on the way through the file.
        image.Filters().Flt_GChk = true;
        image.Filters().Flt_GVal = -30;
        image.Border().BorderType = ImageBorder::Mosaic;
        image.Link().setAction(Link::File);
        // Link data is the path followed by options parted by bars. The first option is 1 here and
        // 0 for the slide's link below, so a mix-up or a reset of the options would show.
        image.Link().setData(sources.write("doc/listino.pdf", "%PDF") + "|1|0|0|0");

        Page &photos = AddPage(site, "pg001", "menu", 0, "Foto");
        SlideShowObject &show = placeOn<SlideShowObject>(photos, "6_00", 0);
        for (const char *name : {"foto/uno.jpg", "foto/due.gif"}) {
            auto slide = std::make_unique<SlideItem>();
            // The file's name is part of its content, so a copy made from the wrong picture can be
            // told apart.
            slide->setFileName(sources.write(name, QByteArray("picture ") + name));
            show.ListItem().push_back(std::move(slide));
        }
        show.ListItem()[0]->setDescription("Il primo");
        show.ListItem()[1]->Link().setAction(Link::File);
        show.ListItem()[1]->Link().setData(sources.write("doc/mappa.pdf", "%PDF mappa") + "|0|0|0|0");
        show.setEffect(22);
        show.setEnableFullScreen(true);
    }
    // A cast to a reference throws std::bad_cast if the key names an object of another kind, so
    // the test stops there instead of going on with a null pointer.
    ImageObject &image() { return dynamic_cast<ImageObject &>(site.PageHome().Objects().Item("1_00")); }
    SlideShowObject &show() { return dynamic_cast<SlideShowObject &>(site.Pages().Item("pg001").Objects().Item("6_00")); }
};

TEST_F(ImageAndSlidesProjects, AProjectWithBothKindsComesBackWholeAndSavesTheSameBytes)
{
    fill();
    const QString file = folder.file("foto.vkd");
    ASSERT_TRUE(site.Save(file));
    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();

    const auto &image = dynamic_cast<const ImageObject &>(loaded.PageHome().Objects().Item("1_00"));
    EXPECT_EQ(image.FileName(), sources.file("foto/porto.jpg"));
    EXPECT_EQ(image.Description(), "Il porto");
    EXPECT_EQ(image.Rotate(), 270);
    EXPECT_EQ(image.CropH(), 80);
    EXPECT_EQ(image.Filters().Flt_GVal, -30);
    EXPECT_EQ(image.Border().BorderType, ImageBorder::Mosaic);
    EXPECT_EQ(image.Link().Action(), Link::File);
    const auto &show = dynamic_cast<const SlideShowObject &>(loaded.Pages().Item("pg001").Objects().Item("6_00"));
    ASSERT_EQ(show.ListItem().size(), 2u);
    EXPECT_EQ(show.ListItem()[0]->Description(), "Il primo");
    EXPECT_EQ(show.ListItem()[1]->FileName(), sources.file("foto/due.gif"));
    EXPECT_EQ(show.Effect(), 22);
    EXPECT_TRUE(show.EnableFullScreen());
    // The show must point to the page inside loaded; a pointer to the page of site would have the
    // same key and yet be wrong.
    EXPECT_EQ(show.Page(), &loaded.Pages().Item("pg001"));

    // Comparing the bytes of a second save also covers fields with no check of their own above,
    // such as CropW, Flt_GChk and the data of both links.
    ASSERT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    EXPECT_EQ(folder.read("di_nuovo.vkd"), folder.read("foto.vkd"));
    loaded.Reset();
}

// The page editor places one show a page, but an older or a hand-made
// project may hold two on one page: it opens with both, as it was saved.
TEST_F(ImageAndSlidesProjects, APageWithTwoSlideShowsOpensWithBoth)
{
    fill();
    Page &photos = site.Pages().Item("pg001");
    // The page gets its second column before the second show is placed beside the first.
    photos.setCols(2);
    SlideShowObject &second = placeOn<SlideShowObject>(photos, "6_01", 1);
    auto slide = std::make_unique<SlideItem>();
    slide->setFileName(sources.write("foto/tre.jpg", "picture tre"));
    second.ListItem().push_back(std::move(slide));
    second.setEffect(5);
    const QString file = saved("due_presentazioni.vkd");
    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();

    const PageObjects &objects = loaded.Pages().Item("pg001").Objects();
    ASSERT_EQ(objects.Count(), 2);
    // Both shows are found by key, so loading must keep 6_00 and 6_01 apart although they are of
    // the same kind.
    const auto &first = dynamic_cast<const SlideShowObject &>(objects.Item("6_00"));
    const auto &other = dynamic_cast<const SlideShowObject &>(objects.Item("6_01"));
    EXPECT_EQ(first.ListItem().size(), 2u);
    ASSERT_EQ(other.ListItem().size(), 1u);
    EXPECT_EQ(other.ListItem()[0]->FileName(), sources.file("foto/tre.jpg"));
    EXPECT_EQ(other.Effect(), 5);
    EXPECT_EQ(other.Page(), &loaded.Pages().Item("pg001"));
    ASSERT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    EXPECT_EQ(folder.read("di_nuovo.vkd"), folder.read("due_presentazioni.vkd"));
    loaded.Reset();
}

// After GroupFile() the objects in site must name the copies, and the copies must hold the bytes
// of their sources.
TEST_F(ImageAndSlidesProjects, CollectingCopiesThePicturesAndLinkedFilesAndNamesTheCopies)
{
    fill();
    TestFolder group;
    // The group folder lies in a temporary folder apart from sources, so a path below raccolta
    // cannot be mistaken for an original.
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    ASSERT_TRUE(collector.GroupFile()) << collector.Failures().join(", ").toStdString();

    // The source's subfolder is dropped: foto/porto.jpg and doc/listino.pdf both land directly in
    // raccolta.
    EXPECT_EQ(image().FileName(), group.file("raccolta/porto.jpg"));
    // Just the path at the front of the link data is exchanged; the option 1 behind it has to
    // survive.
    EXPECT_TRUE(image().Link().Data().startsWith(group.file("raccolta/listino.pdf") + "|1|"));
    EXPECT_EQ(show().ListItem()[0]->FileName(), group.file("raccolta/uno.jpg"));
    EXPECT_EQ(show().ListItem()[1]->FileName(), group.file("raccolta/due.gif"));
    EXPECT_TRUE(show().ListItem()[1]->Link().Data().startsWith(group.file("raccolta/mappa.pdf") + "|0|"));
    EXPECT_EQ(group.read("raccolta/porto.jpg"), "JPEG porto");
    EXPECT_EQ(group.read("raccolta/due.gif"), "picture foto/due.gif");
    EXPECT_EQ(group.read("raccolta/mappa.pdf"), "%PDF mappa");
}

// One missing picture makes GroupFile() return false but does not stop it: the second slide is
// still copied and renamed.
TEST_F(ImageAndSlidesProjects, ASlideThatCannotBeCollectedKeepsItsReference)
{
    fill();
    // file() just gives the path here, and nothing is written to it, so there is no picture to
    // copy.
    const QString missing = sources.file("foto/sparita.jpg");
    show().ListItem()[0]->setFileName(missing);
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    EXPECT_FALSE(collector.GroupFile());
    EXPECT_EQ(collector.Failures(), QStringList{missing});
    // The reference stays on the old path, since pointing it into raccolta would name a copy that
    // was never made.
    EXPECT_EQ(show().ListItem()[0]->FileName(), missing);
    EXPECT_EQ(show().ListItem()[1]->FileName(), group.file("raccolta/due.gif"));
}

} // namespace
