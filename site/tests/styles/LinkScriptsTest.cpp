/*
 * Checks what link anchors do when they are clicked or hovered, not just how their markup looks.
 * Build_HTML turns links into anchors, runAnchors sends them through a Node script as one JSON
 * array, and the calls recorded there are compared with the expected ones by position. The fixture
 * supplies the site, page, object and build context for this and skips its tests when Node is
 * absent. Building also leaves warnings in the context, which one test reads without running an
 * anchor.
 */
#include "BuildContext.h"
#include "FakePageObject.h"
#include "NodeScript.h"
#include "TestEnvironment.h"
#include "Link.h"
#include "Page.h"
#include "Site.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <optional>

// The anchors' handlers and "javascript:" targets run in Node.js the way a
// browser runs them (attribute decoded, address percent-decoded), with
// stand-ins that record what the page's script functions receive.

namespace {

const QString Harness = QStringLiteral(LUMBRA_TEST_DATA_DIR "/anchor_calls.js");

// Text that breaks a naive script string or attribute in every known way.
const QString Awkward = QStringLiteral("L'arte \"vera\" C:\\temp\\new </script> 100%27 & <b>x</b>");

// Writes the anchors to a temporary JSON file, gives its path to the harness and parses what the
// script prints. Output that is no JSON array turns into an empty array, so callers check the size
// before they index. The folder is removed only after the script has returned its output.
QJsonArray runAnchors(const QStringList &anchors)
{
    TestFolder folder;
    const QString input = folder.write("anchors.json", QJsonDocument(QJsonArray::fromStringList(anchors)).toJson());
    QString error;
    const QString output = NodeScript::run(Harness, {input}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).array();
}

// Builds one recorded call in the form the harness reports: the function name, then its arguments,
// such as "popUpWin", "ss_pg003.html", -1, -1.
QJsonArray call(std::initializer_list<QJsonValue> values)
{
    return QJsonArray(values);
}

class LinkScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping inside SetUp also keeps the test body from running.
        if (!NodeScript::present())
            GTEST_SKIP() << "node is not installed";
        auto page = std::make_unique<Page>();
        page->setKey(QStringLiteral("pg003"));
        page->setSite(&site);
        // The object takes the raw pointer before the page is moved into the site, because the
        // local pointer is empty afterwards. From then on the site owns the page.
        object.setPage(page.get());
        site.Pages().Add(std::move(page));
    }

    static Link link(qint32 action, const QString &data, const QString &toolTip = QString())
    {
        Link l;
        l.setAction(action);
        l.setData(data);
        l.setDescription(toolTip);
        return l;
    }

    Site site;
    FakePageObject object{ObjKind::Text, QStringLiteral("0_01")};
    TestFolder source;
    TestFolder out;
    // Has to be declared after out, since members are initialized in declaration order and this
    // one reads out.path().
    BuildContext context{out.path(), BuildContext::Kind::Test};
};

} // namespace

TEST_F(LinkScripts, ClickTargetsReceiveTheirArgumentsIntact)
{
    const QString picture = source.write("Mare.JPG", "j");
    struct Case
    {
        Link link;
        QJsonArray calls;
        // In a browser without Internet Explorer's favourites and home-page
        // calls; the same as calls when not given.
        std::optional<QJsonArray> todayCalls = std::nullopt;
    };
    const QString favouritesByHand =
        "Il browser non aggiunge i preferiti da una pagina: premi Ctrl+D (Cmd+D sul Mac) per aggiungere questa "
        "pagina ai preferiti.";
    const QString homePageByHand = "Il browser non cambia la pagina iniziale da una pagina: apri le impostazioni del "
                                   "browser e scegli come pagina iniziale http://example.com/it's.";
    // In the last case the picture opens through a generated page. Its name joins the page key,
    // the object key and the link id: pg003, 0_01 and 0 give pg003_pop0_010.html.
    const Case cases[] = {
        {link(Link::Print, ""), {call({"print"})}},
        {link(Link::Alert, Awkward), {call({"alert", Awkward})}},
        {link(Link::Alert, "Riga uno\r\nRiga due\nfine"), {call({"alert", "Riga uno\r\nRiga due\nfine"})}},
        {link(Link::AddToFav, "http://example.com/?a='1'|" + Awkward),
         {call({"AddFavorite", "http://example.com/?a='1'", Awkward})},
         QJsonArray{call({"alert", favouritesByHand})}},
        {link(Link::SlideShow, "pg003"), {call({"popUpWin", "ss_pg003.html", -1, -1})}},
        {link(Link::DefaultPage, "http://example.com/it's"),
         {call({"setHomePage", "http://example.com/it's"}), call({"behavior", "url(#default#homepage)"})},
         QJsonArray{call({"alert", homePageByHand}), call({"behavior", "url(#default#homepage)"})}},
        {link(Link::File, picture + "|2|640|480|0"), {call({"popUpWin", "pg003_pop0_010.html", 640, 480, "no"})}},
    };
    QStringList anchors;
    // Anchors are added in the order of the cases, so results[i], anchors[i] and cases[i] belong
    // together below.
    for (const Case &c : cases)
        anchors << c.link.Build_HTML(context, object);
    const QJsonArray results = runAnchors(anchors);
    ASSERT_EQ(results.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QJsonObject r = results[i].toObject();
        EXPECT_FALSE(r.contains("error")) << anchors[i].toStdString() << "\n" << r["error"].toString().toStdString();
        EXPECT_EQ(r["clickCalls"].toArray(), cases[i].calls) << anchors[i].toStdString();
        // Falls back to calls where a case names no separate result, as for print. The favourites
        // case does name one: without AddFavorite in the browser the click ends in an alert.
        EXPECT_EQ(r["todayClickCalls"].toArray(), cases[i].todayCalls.value_or(cases[i].calls))
            << anchors[i].toStdString();
    }
}

TEST_F(LinkScripts, FavouritesAndHomePageLinksAreListedInTheBuildReport)
{
    link(Link::AddToFav, "http://example.com/|Il sito").Build_HTML(context, object);
    link(Link::DefaultPage, "http://example.com/").Build_HTML(context, object);
    link(Link::Url, "http://example.com/|0").Build_HTML(context, object);
    EXPECT_EQ(context.warnings(),
              (QList<BuildContext::Warning>{
                  {BuildContext::WarningKind::ManualOnlyLink, "http://example.com/", Link::ManualOnlyReason(Link::AddToFav)},
                  {BuildContext::WarningKind::ManualOnlyLink, "http://example.com/",
                   Link::ManualOnlyReason(Link::DefaultPage)}}));
    EXPECT_TRUE(Link::ManualOnlyReason(Link::AddToFav).startsWith("Aggiungi ai preferiti: "));
}

TEST_F(LinkScripts, ToolTipsReachViewTipIntact)
{
    // The final 1 in the data asks for a new window and is no part of the address.
    Link awkward = link(Link::Url, "http://example.com/a?x=\"1\"&y=2|1", Awkward + "\r\nseconda riga");
    awkward.setDoFade(false);
    awkward.setTextSize(4);
    const QStringList anchors = {
        awkward.Build_HTML(context, object),
        link(Link::None, "", "Dell'arte\r\nFine").Build_HTML(context, object),
    };
    const QJsonArray results = runAnchors(anchors);
    ASSERT_EQ(results.size(), 2);

    const QJsonObject first = results[0].toObject();
    EXPECT_FALSE(first.contains("error")) << first["error"].toString().toStdString();
    EXPECT_EQ(first["href"].toString(), "http://example.com/a?x=\"1\"&y=2");
    EXPECT_TRUE(first["newWindow"].toBool());
    // The line break in the tip arrives as a br element. After the text come three colours, the
    // text size and the fade flag: 4 and 0 as set above, against 2 and 1 for the second link,
    // which keeps the defaults.
    EXPECT_EQ(first["tipCalls"].toArray(),
              QJsonArray({call({"ViewTip", Awkward + "<br>seconda riga", "#FFFFE1", "#000000", "#000000", 4, 0})}));

    const QJsonObject second = results[1].toObject();
    EXPECT_EQ(second["tipCalls"].toArray(),
              QJsonArray({call({"ViewTip", "Dell'arte<br>Fine", "#FFFFE1", "#000000", "#000000", 2, 1})}));
}
