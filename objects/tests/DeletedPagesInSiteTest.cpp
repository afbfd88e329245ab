// A project whose links, forms and login page name pages deleted since: the
// built site leads its visitors elsewhere, and the build report names each
// holder of a deleted page once.

#include "ObjectTestPrinters.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "MemoryCredentialStore.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TestPictures.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

class DeletedPagesInSite : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        Page &home = site.PageHome();
        home.setTitle(QStringLiteral("Benvenuti"));
        home.setCols(2);
        AddPage(site, "pg001", "menu", 0, "Grazie");
        AddPage(site, "pg002", "menu", 1, "Iscrizione");
        AddPage(site, "pg003", "menu", 2, "Offerte");
        AddPage(site, "pg004", "menu", 3, "Soci").setLocked(true);
        site.PagesLocked().setPsw(0, QStringLiteral("s3greta"));
    }

    // A form on the home page whose data lead to page key after sending.
    void placeForm(const QString &key)
    {
        FormObject &form = placeOn<FormObject>(site.PageHome(), "8_01", 0);
        form.setMailTo(QStringLiteral("info@esempio.it"));
        form.setListItem({field("Nome", FormFieldText, false)});
        form.setPageToJump(key);
    }

    // A slide show on the home page of two slides, the first one a link to
    // the page titled title and keyed key.
    void placeSlideShow(const QString &title, const QString &key)
    {
        SlideShowObject &show = placeOn<SlideShowObject>(site.PageHome(), "6_02", 1);
        for (int n = 1; n <= 2; ++n) {
            auto slide = std::make_unique<SlideItem>();
            const QString file = sources.file(QStringLiteral("foto%1.png").arg(n));
            EXPECT_TRUE(TestPictures::photo(120, 90, n).save(file));
            slide->setFileName(file);
            show.ListItem().push_back(std::move(slide));
        }
        Link &link = show.ListItem().front()->Link();
        link.setAction(Link::Page);
        link.setData(title + QLatin1Char('|') + key + QStringLiteral("|0"));
    }

    // The project saved, opened again and published into a folder of its
    // own; the site opened.
    Site &publishedAgain()
    {
        const QString file = projects.file(QStringLiteral("eliminate.vkd"));
        EXPECT_TRUE(site.Save(file));
        EXPECT_TRUE(reopened.Load(file)) << ErrorLogText().toStdString();
        EXPECT_TRUE(reopened.Build_All(output.path(), QString()))
            << reopened.BuildFailures().join('\n').toStdString();
        return reopened;
    }

    static QList<BuildContext::Warning> deletedPageWarnings(const Site &built)
    {
        QList<BuildContext::Warning> deleted;
        for (const BuildContext::Warning &warning : built.BuildWarnings()) {
            if (warning.kind == BuildContext::WarningKind::DeletedPage)
                deleted.append(warning);
        }
        return deleted;
    }

    void TearDown() override
    {
        reopened.Reset();
        ShippedModelSiteFixture::TearDown();
    }

    TestFolder projects;
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    Site reopened;
};

BuildContext::Warning deletedPage(const QString &page, const QString &instead, const QString &object)
{
    return {BuildContext::WarningKind::DeletedPage, page, GetResText(1154, instead), object};
}

TEST_F(DeletedPagesInSite, EachHolderOfADeletedPageIsNamedOnceAndItsVisitorsGoElsewhere)
{
    placeForm(QStringLiteral("pg001"));
    placeSlideShow(QStringLiteral("Offerte"), QStringLiteral("pg003"));
    site.PagesLocked().setPageToJump(QStringLiteral("pg002"));
    for (const char *key : {"pg001", "pg002", "pg003"})
        ASSERT_NE(site.Pages().Remove(QString::fromLatin1(key)), nullptr);

    const Site &built = publishedAgain();

    EXPECT_EQ(deletedPageWarnings(built),
              (QList<BuildContext::Warning>{
                  deletedPage("pg001", GetResText(1156, "Benvenuti"), "home/8_01"),
                  deletedPage("Offerte", GetResText(1155, "Benvenuti"), "home/6_02"),
                  deletedPage("pg002", GetResText(1157), GetResText(5587)),
              }));
    const QString script = QString::fromLatin1(output.read("res/mail_home_8_01.php"));
    EXPECT_TRUE(script.contains("'next_page' => 'home.html',")) << script.toStdString();
    const QString login = QString::fromLatin1(output.read("login.html"));
    EXPECT_TRUE(login.contains("action=\"login.php\"")) << login.toStdString();
    EXPECT_FALSE(login.contains(GetResText(3231))) << "no button to a page that is gone";
    const QString home = QString::fromLatin1(output.read("home.html"));
    EXPECT_TRUE(home.contains("<a href=\"#\"><img src=\"home_6_02/")) << "the click stays on the page";
}

// Pages still held are no news; nor is the login page's button in a site
// whose visitors never reach that page.
TEST_F(DeletedPagesInSite, HoldersOfPagesStillThereAndAnUnreachedLoginPageAreNoNews)
{
    placeForm(QStringLiteral("pg001"));
    placeSlideShow(QStringLiteral("Offerte"), QStringLiteral("pg003"));
    site.PagesLocked().setPageToJump(QStringLiteral("pg009"));
    site.Pages().Item(QStringLiteral("pg004")).setLocked(false);

    const Site &built = publishedAgain();

    EXPECT_TRUE(deletedPageWarnings(built).isEmpty());
    EXPECT_TRUE(QString::fromLatin1(output.read("res/mail_home_8_01.php")).contains("'next_page' => 'pg001.html',"));
}

} // namespace
