// The link editor's rules without its window: Data unpacked and packed for
// each kind, the checks before Ok, the kinds kept apart, the slide shows
// offered.

#include "LinksTestSupport.h"

#include "Link.h"
#include "LinkFields.h"
#include "SlideShowObject.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A site whose pages pg010 and pg012 hold full-screen slide shows.
class LinkFieldsTest : public testing::Test
{
protected:
    // The pages cover the ways a show can count or not: pg010 has one full-screen show, pg011 one
    // that is not, pg012 a mix, and the home page one that must still not be offered. The list is
    // loaded last because it is taken from the shows present at that moment.
    LinkFieldsTest()
    {
        AddSamplePages(site);
        slideShow(AddPage(site, "pg010", "menu", 7, "Galleria"), "6_01", true);
        slideShow(AddPage(site, "pg011", "menu", 8, "Senza pieno schermo"), "6_01", false);
        Page &twice = AddPage(site, "pg012", "menu", 9, "Due presentazioni");
        // The first show on this page is not full screen, so looking at the first alone would miss
        // the page. The two that follow both qualify, so adding an entry per show would list it
        // twice.
        slideShow(twice, "6_01", false);
        slideShow(twice, "6_02", true);
        slideShow(twice, "6_03", true);
        slideShow(site.PageHome(), "6_01", true);
        fields.LoadSlideShowPages(site);
    }
    ~LinkFieldsTest() override { site.Reset(); }

    // The place passed is the number of objects already on the page, so each new show goes after
    // the earlier ones: on a page that starts empty the three calls give 0, 1 and 2.
    static void slideShow(Page &page, const QString &key, bool fullScreen)
    {
        placeOn<SlideShowObject>(page, key, static_cast<qint16>(page.Objects().Count()))
            .setEnableFullScreen(fullScreen);
    }

    static Link link(qint32 action, const QString &data)
    {
        Link made;
        made.setAction(action);
        made.setData(data);
        return made;
    }

    // What SetLink and then GetLink make of a stored link.
    Link roundTrip(qint32 action, const QString &data)
    {
        fields.SetLink(link(action, data));
        Link back;
        // The marker shows that GetLink really writes Data: for None and Print the right result is
        // an empty string, which a new link might have anyway.
        back.setData(QStringLiteral("untouched"));
        fields.GetLink(back);
        return back;
    }

    Site site;
    LinkFields fields;
};

TEST_F(LinkFieldsTest, EveryKindGivesBackTheLinkItWasGiven)
{
    const struct
    {
        qint32 action;
        const char *data;
    } cases[] = {
        {Link::None, ""},
        {Link::Page, "Prodotti\\Sedie|pg002|1"},
        {Link::Page, "Home Page|home|0"},
        {Link::File, "/home/anna/Listino prezzi.pdf|2|640|480|0"},
        {Link::File, "/home/anna/foto.jpg|1|500|500|1"},
        {Link::Url, "http://www.esempio.it/pagina.html|1"},
        {Link::Url, "  HTTPS://esempio.it  |0"},
        {Link::Email, "info@esempio.it"},
        {Link::Print, ""},
        {Link::AddToFav, "http://www.esempio.it|Il sito dell'esempio"},
        {Link::Alert, "Attenzione: l'offerta | scade oggi"},
        {Link::SlideShow, "pg012"},
        {Link::DefaultPage, "http://www.esempio.it"},
    };
    // All cases go through the same fields object, so each kind is also packed while the others
    // still hold earlier values. The address with blanks around it and capitals in its scheme
    // comes back as it was: nothing is trimmed or lowered on the way.
    for (const auto &each : cases) {
        const Link back = roundTrip(each.action, QString::fromUtf8(each.data));
        EXPECT_EQ(back.Action(), each.action) << each.data;
        EXPECT_EQ(back.Data(), QString::fromUtf8(each.data)) << each.action;
    }
}

TEST_F(LinkFieldsTest, AFreshEditorStoresEachKindWithItsStartingValues)
{
    // Before any link is set no kind is shown, so the first ShowKind counts as a change even for
    // None.
    EXPECT_EQ(fields.ShownKind(), LinkFields::NoKind);
    const struct
    {
        qint32 kind;
        const char *data;
    } cases[] = {
        {Link::None, ""},           {Link::Page, "||0"},       {Link::File, "|0|500|500|1"},
        {Link::Url, "http://|0"},   {Link::Email, ""},         {Link::Print, ""},
        {Link::AddToFav, "http://|"}, {Link::Alert, ""},       {Link::SlideShow, ""},
        {Link::DefaultPage, "http://"},
    };
    // ShowKind returns true when the shown kind changes. It returns false for the kind already on
    // show and for numbers outside 1 to 10, as the checks after the loop prove with 0 and 11.
    for (const auto &each : cases) {
        EXPECT_TRUE(fields.ShowKind(each.kind));
        EXPECT_EQ(fields.Data(), each.data) << each.kind;
    }
    EXPECT_FALSE(fields.ShowKind(Link::DefaultPage)) << "already shown";
    EXPECT_FALSE(fields.ShowKind(0));
    EXPECT_FALSE(fields.ShowKind(11));
}

TEST_F(LinkFieldsTest, WhatTheEditorCannotShowOpensAsTheKindsDefault)
{
    // Bad parts are replaced one by one and good ones stay. In "/f.pdf|2|-4|abc|00" the window 2
    // is kept, -4 is raised to 100, "abc" is no number and becomes 500, and "00" reads as 0. A
    // size of 0 becomes 500 and not 100, so it counts as not set, while 50 is raised to 100 and a
    // height of 5000 is cut to 1024.
    const struct
    {
        qint32 action;
        const char *data;
        qint32 action2;
        const char *data2;
    } cases[] = {
        {0, "x", Link::None, ""},
        {11, "x", Link::None, ""},
        {-3, "", Link::None, ""},
        {Link::Page, "Contatti|pg001|7", Link::Page, "Contatti|pg001|0"},
        {Link::Page, "Contatti|pg001", Link::Page, "Contatti|pg001|0"},
        {Link::File, "/f.pdf|9|0|0|", Link::File, "/f.pdf|0|500|500|1"},
        {Link::File, "/f.pdf|2|50|5000|x", Link::File, "/f.pdf|2|100|1024|1"},
        {Link::File, "/f.pdf|2|-4|abc|00", Link::File, "/f.pdf|2|100|500|0"},
        {Link::File, "/f.pdf", Link::File, "/f.pdf|0|500|500|1"},
        {Link::Url, "http://a.it|3", Link::Url, "http://a.it|0"},
        {Link::Url, "http://a.it|-1", Link::Url, "http://a.it|0"},
        {Link::SlideShow, "pg011", Link::SlideShow, ""}, // no full-screen show there
        {Link::SlideShow, "home", Link::SlideShow, ""},  // the home page is not offered
    };
    for (const auto &each : cases) {
        // A new object for each case, so that a value left by an earlier link cannot pass for a
        // default. The slide-show pages are loaded before SetLink because the chosen show is held
        // as a position in that list.
        LinkFields fresh;
        fresh.LoadSlideShowPages(site);
        fresh.SetLink(link(each.action, QString::fromUtf8(each.data)));
        Link back;
        fresh.GetLink(back);
        EXPECT_EQ(back.Action(), each.action2) << each.action << " " << each.data;
        EXPECT_EQ(back.Data(), QString::fromUtf8(each.data2)) << each.action << " " << each.data;
    }
}

TEST_F(LinkFieldsTest, SwitchingKindsKeepsTheOtherKindsAndStoresOnlyTheShownOne)
{
    fields.SetLink(link(Link::Page, "Prodotti\\Sedie|pg002|1"));
    ASSERT_TRUE(fields.ShowKind(Link::Email));
    fields.email = QStringLiteral("anna@esempio.it");
    // The same link receives both results, so the second GetLink must replace the action and data
    // written by the first.
    Link stored;
    fields.GetLink(stored);
    EXPECT_EQ(stored.Action(), Link::Email);
    EXPECT_EQ(stored.Data(), "anna@esempio.it");

    ASSERT_TRUE(fields.ShowKind(Link::Page));
    fields.GetLink(stored);
    EXPECT_EQ(stored.Action(), Link::Page);
    EXPECT_EQ(stored.Data(), "Prodotti\\Sedie|pg002|1");

    // A link of another kind fills only its own fields.
    fields.SetLink(link(Link::Url, "https://esempio.it|1"));
    EXPECT_EQ(fields.page, (LinkFields::PageFields{"Prodotti\\Sedie", "pg002", LinkFields::NewWindow}));
    EXPECT_EQ(fields.email, "anna@esempio.it");
}

TEST_F(LinkFieldsTest, OnlyPagesWithAFullScreenSlideShowAreOfferedEachOnce)
{
    // The order is that of the pages, and pg012 appears once in spite of its two full-screen
    // shows. Its place in the list, counted from 0, is the 1 that SetLink finds below.
    EXPECT_EQ(fields.SlideShowPages(), (QList<LinkFields::SlideShowPage>{{"Galleria", "pg010"},
                                                                          {"Due presentazioni", "pg012"}}));
    fields.SetLink(link(Link::SlideShow, "pg012"));
    EXPECT_EQ(fields.slideShow, 1);
}

TEST_F(LinkFieldsTest, APageTitleWithABarKeepsTheKeyInItsPlace)
{
    fields.ShowKind(Link::Page);
    // A bar in the title would shift the fields: in "Offerte | Saldi|pg001|0" the second one would
    // be " Saldi" and not the key. The path is therefore stored with U+00A6 in place of each bar,
    // and GetField, which counts from 1, finds pg001 second.
    fields.page = {QStringLiteral("Offerte | Saldi"), QStringLiteral("pg001"), LinkFields::SameWindow};
    Link stored;
    fields.GetLink(stored);
    EXPECT_EQ(stored.Data(), QStringLiteral("Offerte \u00A6 Saldi|pg001|0"));
    EXPECT_EQ(GetField(stored.Data(), 2, "|"), "pg001");
    EXPECT_EQ(LinkFields::PathForData("a|b|c"), QStringLiteral("a\u00A6b\u00A6c"));
}

TEST_F(LinkFieldsTest, ValidateLinkRefusesWhatTheShownKindLacks)
{
    using R = LinkFields::Refusal;
    const struct
    {
        const char *name;
        qint32 kind;
        std::function<void(LinkFields &)> fill;
        R refusal;
    } cases[] = {
        {"none", Link::None, [](LinkFields &) {}, R::Passes},
        {"print", Link::Print, [](LinkFields &) {}, R::Passes},
        {"no page", Link::Page, [](LinkFields &) {}, R::NoPageText},
        {"blank page", Link::Page, [](LinkFields &f) { f.page.path = "  "; }, R::NoPageText},
        {"page", Link::Page, [](LinkFields &f) { f.page.path = "Contatti"; }, R::Passes},
        {"no file", Link::File, [](LinkFields &f) { f.file.path = " "; }, R::NoFileText},
        {"file", Link::File, [](LinkFields &f) { f.file.path = "/a/b.pdf"; }, R::Passes},
        {"file with a bar", Link::File, [](LinkFields &f) { f.file.path = "/a/b|c.pdf"; }, R::FileWithBarText},
        {"empty address", Link::Url, [](LinkFields &f) { f.url.address = ""; }, R::NoUrlPageText},
        {"blank address", Link::Url, [](LinkFields &f) { f.url.address = "   "; }, R::NoUrlPageText},
        {"scheme alone", Link::Url, [](LinkFields &f) { f.url.address = "http://"; }, R::NoUrlPageText},
        {"https scheme alone", Link::Url, [](LinkFields &f) { f.url.address = " https:// "; }, R::NoUrlPageText},
        {"no scheme", Link::Url, [](LinkFields &f) { f.url.address = "www.esempio.it"; }, R::NotHttpText},
        {"other scheme", Link::Url, [](LinkFields &f) { f.url.address = "ftp://esempio.it"; }, R::NotHttpText},
        {"capitals", Link::Url, [](LinkFields &f) { f.url.address = "HTTPS://x"; }, R::Passes},
        {"blanks around", Link::Url, [](LinkFields &f) { f.url.address = "  http://esempio.it  "; }, R::Passes},
        {"no e-mail", Link::Email, [](LinkFields &f) { f.email = " "; }, R::BadEmailText},
        {"bad e-mail", Link::Email, [](LinkFields &f) { f.email = "anna@esempio"; }, R::BadEmailText},
        {"two at signs", Link::Email, [](LinkFields &f) { f.email = "a@b@c.it"; }, R::BadEmailText},
        {"e-mail", Link::Email, [](LinkFields &f) { f.email = "anna@esempio.it"; }, R::Passes},
        {"no favourite title", Link::AddToFav, [](LinkFields &f) { f.favourite.title = " "; }, R::NoFavouriteText},
        {"no favourite address", Link::AddToFav, [](LinkFields &f) { f.favourite = {" ", "Sito"}; },
         R::NoFavouriteText},
        {"favourite without scheme", Link::AddToFav, [](LinkFields &f) { f.favourite = {"esempio.it", "Sito"}; },
         R::Passes},
        {"no alert", Link::Alert, [](LinkFields &f) { f.alert = "  "; }, R::NoAlertText},
        {"alert", Link::Alert, [](LinkFields &f) { f.alert = "Ciao"; }, R::Passes},
        {"no slide show", Link::SlideShow, [](LinkFields &) {}, R::NoSlideShowText},
        {"slide show", Link::SlideShow, [](LinkFields &f) { f.slideShow = 0; }, R::Passes},
        {"no default page", Link::DefaultPage, [](LinkFields &f) { f.defaultPage = " "; }, R::NoDefaultPageText},
        {"default page without scheme", Link::DefaultPage, [](LinkFields &f) { f.defaultPage = "esempio.it"; },
         R::Passes},
    };
    for (const auto &each : cases) {
        LinkFields checked;
        checked.LoadSlideShowPages(site);
        // The kind is shown before the check because ValidateLink judges the shown kind alone; the
        // empty fields of the other kinds do not matter.
        checked.ShowKind(each.kind);
        each.fill(checked);
        EXPECT_EQ(checked.ValidateLink(), each.refusal) << each.name;
    }
}

TEST_F(LinkFieldsTest, ARefusalIsToldInTheProgramsWords)
{
    fields.ShowKind(Link::Url);
    fields.url.address = QStringLiteral("esempio.it");
    EXPECT_EQ(fields.RefusalMessage(fields.ValidateLink()),
              "L'indirizzo Url specificato deve incominciare con 'http://' oppure con 'https://'.");
    fields.ShowKind(Link::File);
    fields.file.path = QStringLiteral("/foto/a|b.jpg");
    // RefusalMessage needs the fields as well as the refusal: for a file with a bar it puts the
    // current path and two carriage returns before the text.
    EXPECT_EQ(fields.RefusalMessage(fields.ValidateLink()), "/foto/a|b.jpg\r\r" + GetResText(1161));
}

} // namespace
