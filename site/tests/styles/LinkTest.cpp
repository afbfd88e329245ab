/*
 * Covers the anchors a Link builds, the files it copies, its saved record, its copies and its edit
 * dialog, plus the Links collection that numbers links and looks them up. Build tests share a
 * fixture whose context gathers warnings and failures and whose output folder receives copied
 * files and pop-up pages. Record tests go from PutInFile through bytes to GetFromFile. Dialog
 * tests queue answers on a ScriptedLinkEditor first, and each dialog that opens takes the next
 * one. Such an editor has to exist while a dialog opens, or ShowDialog throws.
 */
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CurrentFolder.h"
#include "FakePageObject.h"
#include "ProjectFileCollector.h"
#include "ScriptedLinkEditor.h"
#include "TestEnvironment.h"
#include "Link.h"
#include "Links.h"
#include "Page.h"
#include "Site.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A site with a few pages and a text object on page "pg003" whose links are
// built into a fresh output folder.
class LinkBuild : public testing::Test
{
protected:
    // The pages are added before the objects point at one. Only pg004 is locked, which makes links
    // to it end in .php unless the site is set to a test build. Both objects sit on pg003, so the
    // names of their pop-up pages start with that key.
    LinkBuild()
    {
        site.setTitle(QStringLiteral("Il mio sito"));
        addPage(QStringLiteral("pg002"), false);
        addPage(QStringLiteral("pg003"), false);
        addPage(QStringLiteral("pg004"), true);
        textObject.setPage(&site.Pages().Item(QStringLiteral("pg003")));
        imageObject.setPage(&site.Pages().Item(QStringLiteral("pg003")));
    }

    // Sets the page up completely and then moves it into the site, which owns it from there on;
    // the local pointer is empty afterwards.
    void addPage(const QString &key, bool locked)
    {
        auto page = std::make_unique<Page>();
        page->setKey(key);
        page->setSite(&site);
        page->setChild(true);
        page->setLocked(locked);
        site.Pages().Add(std::move(page));
    }

    static Link link(qint32 action, const QString &data)
    {
        Link l;
        l.setAction(action);
        l.setData(data);
        return l;
    }

    Site site;
    FakePageObject textObject{ObjKind::Text, QStringLiteral("0_01")};
    FakePageObject imageObject{ObjKind::Image, QStringLiteral("1_02")};
    TestFolder source;
    TestFolder out;
    // Needs out to be declared before it, since the path is read during construction. Each test
    // gets a new fixture, so warnings and failures start empty.
    BuildContext context{out.path(), BuildContext::Kind::Export};
};

// One row of the table: a link's action and data, and the anchor expected on a text object.
struct AnchorCase
{
    // A plain number, so a row can also hold a value such as 11, for which an anchor with an empty
    // address is expected.
    qint32 action;
    // Fields are parted by bars and differ by action. A page link holds a caption, the page key
    // and the new-window flag; an address link holds the address and the flag. Alert text is taken
    // whole, so "Benvenuti|a tutti" keeps its bar.
    const char *data;
    const char *textAnchor;
};

// The anchor of each action that needs no file, for a text object.
const AnchorCase AnchorCases[] = {
    {Link::None, "", "<a class=\"QxLink\" href=\"#\">"},
    {Link::Page, "Indice|pg002|0", "<a class=\"QxLink\" href=\"pg002.html\">"},
    {Link::Page, "Indice|pg002|1", "<a class=\"QxLink\" href=\"pg002.html\" target=\"new\">"},
    {Link::Page, "Home|home|0", "<a class=\"QxLink\" href=\"home.html\">"},
    {Link::Page, "Riservata|pg004|0", "<a class=\"QxLink\" href=\"pg004.php\">"},
    {Link::Page, "Cancellata|pg099|1", "<a class=\"QxLink\" href=\"#\" target=\"new\">"},
    {Link::Url, "http://www.example.com/a?b=1&c=2|0",
     "<a class=\"QxLink\" href=\"http://www.example.com/a?b=1&amp;c=2\">"},
    {Link::Url, "http://www.example.com/|1", "<a class=\"QxLink\" href=\"http://www.example.com/\" target=\"new\">"},
    {Link::Email, "info@example.com", "<a class=\"QxLink\" href=\"mailto:info@example.com\">"},
    {Link::Print, "", "<a class=\"QxLink\" href=\"javascript:window.print()\">"},
    // Where the browser has Internet Explorer's call it runs; elsewhere the
    // visitor learns how to do it.
    {Link::AddToFav, "http://www.example.com/|Il mio sito",
     "<a class=\"QxLink\" href=\"javascript:if(window.external&amp;&amp;('AddFavorite' in window.external))"
     "window.external.AddFavorite('http://www.example.com/','Il mio sito');else alert('Il browser non aggiunge i preferiti da una pagina: premi Ctrl+D (Cmd+D sul Mac) per "
     "aggiungere questa pagina ai preferiti.');\">"},
    {Link::AddToFav, "http://www.example.com/|L'arte",
     "<a class=\"QxLink\" href=\"javascript:if(window.external&amp;&amp;('AddFavorite' in window.external))"
     "window.external.AddFavorite('http://www.example.com/','L\\'arte');else alert('Il browser non aggiunge i preferiti da una pagina: premi Ctrl+D (Cmd+D sul Mac) per "
     "aggiungere questa pagina ai preferiti.');\">"},
    {Link::Alert, "Benvenuti|a tutti", "<a class=\"QxLink\" href=\"javascript:alert('Benvenuti|a tutti')\">"},
    {Link::Alert, "Un po' di pazienza", "<a class=\"QxLink\" href=\"javascript:alert('Un po\\' di pazienza')\">"},
    {Link::SlideShow, "pg002", "<a class=\"QxLink\" href=\"javascript:popUpWin('ss_pg002.html',-1,-1)\">"},
    {Link::SlideShow, "pg099", "<a class=\"QxLink\" href=\"#\">"},
    {Link::DefaultPage, "http://www.example.com/",
     "<a class=\"QxLink\" href=\"javascript:document.body.style.behavior='url(#default#homepage)';"
     "if('setHomePage' in document.body)document.body.setHomePage('http://www.example.com/');else alert('Il "
     "browser non cambia la pagina iniziale da una pagina: apri le impostazioni del browser e scegli come pagina "
     "iniziale http://www.example.com/.');\">"},
    {11, "x", "<a class=\"QxLink\" href=\"\">"},
};

} // namespace

TEST_F(LinkBuild, AnchorOfEachActionWithoutAFile)
{
    // The rows also fix what happens to keys that are not in the site. Page pg099 gives # as the
    // address, and its new-window flag still adds the target. The key home gives home.html
    // although the fixture adds no such page.
    for (const AnchorCase &c : AnchorCases)
        EXPECT_EQ(link(c.action, QString::fromUtf8(c.data)).Build_HTML(context, textObject), QString::fromUtf8(c.textAnchor))
            << c.action << " " << c.data;
}

TEST_F(LinkBuild, OnlyTextAndTableLinksCarryTheLinkStyle)
{
    EXPECT_EQ(Link().Build_HTML(context, imageObject), "<a href=\"#\">");
    // Goes through the kinds by number up to Count, so a kind added later is expected to be
    // unstyled unless it is named here.
    for (qint32 kind = 0; kind < ObjKind::Count; ++kind) {
        FakePageObject object(kind);
        const bool styled = kind == ObjKind::Text || kind == ObjKind::Table;
        EXPECT_EQ(Link().Build_HTML(context, object), styled ? "<a class=\"QxLink\" href=\"#\">" : "<a href=\"#\">") << kind;
    }
}

TEST_F(LinkBuild, LockedPageIsHtmlInATestBuild)
{
    // The site's flag decides, not the kind of the context, which is still Export. Without the
    // flag the same page gives pg004.php.
    site.setBuildTest(true);
    EXPECT_EQ(link(Link::Page, "R|pg004|0").Build_HTML(context, imageObject), "<a href=\"pg004.html\">");
}

TEST_F(LinkBuild, ToolTipOfTheDocumentedExample)
{
    Link l = link(Link::Page, "Indice|pg002|1");
    l.setDescription("Indice");
    // The colours, the size 2 and the fade flag 1 are those of a new link, as only the description
    // was set. The tip handlers follow the target attribute.
    EXPECT_EQ(l.Build_HTML(context, textObject),
              "<a class=\"QxLink\" href=\"pg002.html\" target=\"new\" "
              "onmouseover=\"ViewTip('Indice','#FFFFE1','#000000','#000000',2,1)\" onMouseOut=\"HideTip()\">");
}

TEST_F(LinkBuild, ToolTipLinesBecomeBreaksAndApostrophesAreEscaped)
{
    Link l;
    l.setDescription("Dell'arte\r\nFine");
    // NoColor turns into an empty script string. The argument is still passed, so the ones after
    // it keep their places in the ViewTip call.
    l.setBackgColor(NoColor);
    l.setDoFade(false);
    l.setTextSize(6);
    EXPECT_EQ(l.Build_HTML(context, imageObject), "<a href=\"#\" onmouseover=\"ViewTip('Dell\\'arte<br>Fine','','#000000',"
                                         "'#000000',6,0)\" onMouseOut=\"HideTip()\">");
}

TEST_F(LinkBuild, FileLinkCopiesTheFileUnderItsWebName)
{
    // The data of a file link is path, mode, width, height and scroll bars. Mode 0 opens in the
    // same window, 1 in a new one and 2 as a pop-up, where the sizes come into use. The web name
    // is in lower case with the space turned into an underscore, and building the link again
    // reuses that name.
    const QString pdf = source.write("Docs/Listino Prezzi.PDF", "pdf");
    EXPECT_EQ(link(Link::File, pdf + "|0|500|400|1").Build_HTML(context, textObject),
              "<a class=\"QxLink\" href=\"listino_prezzi.pdf\">");
    EXPECT_EQ(out.read("listino_prezzi.pdf"), "pdf");
    EXPECT_EQ(link(Link::File, pdf + "|1|500|400|1").Build_HTML(context, imageObject),
              "<a href=\"listino_prezzi.pdf\" target=\"new\">");
    EXPECT_EQ(link(Link::File, pdf + "|2|500|400|1").Build_HTML(context, imageObject),
              "<a href=\"javascript:popUpWin('listino_prezzi.pdf',500,400,'yes');\">")
        << "a pop-up of a file that is no picture opens the file itself";
    EXPECT_FALSE(QFile::exists(out.file("pg003_pop1_020.html")));
    // Mode 7 is none of the three above: the address stays empty, and the build does not count as
    // failed.
    EXPECT_EQ(link(Link::File, pdf + "|7|500|400|1").Build_HTML(context, imageObject), "<a href=\"\">");
    EXPECT_FALSE(context.failed());
}

TEST_F(LinkBuild, PopUpPictureGetsAPageShowingIt)
{
    const QString picture = source.write("Foto/Mare.JPG", "jpeg");
    // The page name is made of the page key, "_pop", the object key 1_02 and the link id 0, hence
    // pg003_pop1_020.html. The anchor opens that page, and the page in turn shows the copied
    // mare.jpg.
    EXPECT_EQ(link(Link::File, picture + "|2|640|480|0").Build_HTML(context, imageObject),
              "<a href=\"javascript:popUpWin('pg003_pop1_020.html',640,480,'no');\">");
    EXPECT_EQ(out.read("mare.jpg"), "jpeg");
    EXPECT_EQ(out.read("pg003_pop1_020.html"),
              "<html>\r\n<head>\r\n   <title>Il mio sito</title>\r\n"
              "   <link rel=\"stylesheet\" href=\"res/main.css\">\r\n</head>\r\n<body>\r\n"
              "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">\r\n"
              "   <tr><td width=\"100%\" valign=\"middle\" align=\"center\">\r\n"
              "<img src=\"mare.jpg\" border=\"0\">\r\n   </td></tr>\r\n</table>\r\n</body>\r\n</html>\r\n");
}

TEST_F(LinkBuild, PopUpScrollBarsAndSizesFollowTheFields)
{
    const QString picture = source.write("a.png", "png");
    struct Case
    {
        // Appended to the picture's path: mode, width, height and scroll bars.
        const char *fields;
        const char *call;
    };
    // A 0 turns the scroll bars off, while 1 and an empty field leave them on. In the last row the
    // width is the text "1);alert(1" and the height is "x", and both come out as 0.
    const Case cases[] = {
        {"|2|300|200|0", "popUpWin('pg003_pop1_020.html',300,200,'no');"},
        {"|2|300|200|1", "popUpWin('pg003_pop1_020.html',300,200,'yes');"},
        {"|2|300|200|", "popUpWin('pg003_pop1_020.html',300,200,'yes');"},
        // Sizes are numbers in the script: any other text cannot reach it.
        {"|2|1);alert(1|x|1", "popUpWin('pg003_pop1_020.html',0,0,'yes');"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(link(Link::File, picture + c.fields).Build_HTML(context, imageObject),
                  QStringLiteral("<a href=\"javascript:") + c.call + "\">")
            << c.fields;
}

TEST_F(LinkBuild, PopUpPagesOfItemsWithoutIdStayApart)
{
    const QString first = source.write("one.gif", "1");
    const QString second = source.write("two.gif", "2");
    FakePageObject gallery(ObjKind::Browser, QStringLiteral("5_01"));
    gallery.setPage(&site.Pages().Item(QStringLiteral("pg003")));
    // The last argument numbers the items of one object. These links have id 0, so without that
    // number both would use pg003_pop5_010.html and the second page would replace the first.
    EXPECT_EQ(link(Link::File, first + "|2|10|10|1").Build_HTML(context, gallery, 1),
              "<a href=\"javascript:popUpWin('pg003_pop5_010_1.html',10,10,'yes');\">");
    EXPECT_EQ(link(Link::File, second + "|2|10|10|1").Build_HTML(context, gallery, 2),
              "<a href=\"javascript:popUpWin('pg003_pop5_010_2.html',10,10,'yes');\">");
    EXPECT_TRUE(out.read("pg003_pop5_010_1.html").contains("<img src=\"one.gif\""));
    EXPECT_TRUE(out.read("pg003_pop5_010_2.html").contains("<img src=\"two.gif\""));

    Link withId = link(Link::File, first + "|2|10|10|1");
    withId.setId(4);
    // Id 4 is appended to the object key 0_01, giving 0_014, and the item number 3 stays out of
    // the name.
    EXPECT_EQ(withId.Build_HTML(context, textObject, 3), "<a class=\"QxLink\" href=\"javascript:popUpWin('pg003_pop0_014.html',10,10,'yes');\">")
        << "a link with an id is told apart by its id";
}

TEST_F(LinkBuild, ClashingFileNamesGetDistinctWebNamesInTheMarkup)
{
    const QString a = source.write("a/Foto.jpg", "A");
    const QString b = source.write("b/foto.jpg", "B");
    // Both names become foto.jpg in lower case. The file linked first keeps that name and the
    // other gets _2. Linking the first one again finds the name it was given, so the order of
    // these three builds matters.
    EXPECT_EQ(link(Link::File, a + "|0|0|0|1").Build_HTML(context, imageObject), "<a href=\"foto.jpg\">");
    EXPECT_EQ(link(Link::File, b + "|0|0|0|1").Build_HTML(context, imageObject), "<a href=\"foto_2.jpg\">");
    EXPECT_EQ(link(Link::File, a + "|1|0|0|1").Build_HTML(context, imageObject), "<a href=\"foto.jpg\" target=\"new\">");
    EXPECT_EQ(out.read("foto.jpg"), "A");
    EXPECT_EQ(out.read("foto_2.jpg"), "B");
}

TEST_F(LinkBuild, UncopyableFileKeepsItsAnchorAndIsRecorded)
{
    // A folder with a picture's name exists but cannot be copied as a file, which is a different
    // case from the missing file below.
    QDir().mkpath(source.file("folder.jpg"));
    EXPECT_EQ(link(Link::File, source.file("folder.jpg") + "|0|0|0|1").Build_HTML(context, imageObject),
              "<a href=\"folder.jpg\">");
    EXPECT_EQ(link(Link::File, source.file("missing.png") + "|0|0|0|1").Build_HTML(context, imageObject),
              "<a href=\"missing.png\">");
    EXPECT_FALSE(QFileInfo::exists(out.file("folder.jpg")));
    // Ends the test if the count is off, because the next lines index the list.
    ASSERT_EQ(context.warnings().size(), 2);
    EXPECT_EQ(context.warnings()[0].kind, BuildContext::WarningKind::LinkedFile);
    EXPECT_EQ(context.warnings()[1].file, source.file("missing.png"));
    EXPECT_FALSE(context.failed()) << "a linked file is no part of the site itself";
}

TEST_F(LinkBuild, PopUpPageNamesCannotLeaveTheSite)
{
    const QString picture = source.write("a.gif", "g");
    FakePageObject hostile(ObjKind::Image, QStringLiteral("../../x"));
    hostile.setPage(&site.Pages().Item(QStringLiteral("pg003")));
    // The object key becomes part of the page name, which would be "pg003_pop../../x0.html" and so
    // contain steps between folders. Unlike a linked file that cannot be copied, this makes the
    // build fail.
    link(Link::File, picture + "|2|1|1|1").Build_HTML(context, hostile);
    EXPECT_TRUE(context.failed());
    EXPECT_FALSE(QFileInfo::exists(out.file("x0.html")));
}

TEST(Link, TheFileGoesIntoTheFolderOfItsBuild)
{
    TestFolder source, here;
    const QString file = source.write("Nota.TXT", "n");
    // Has to come before the context, which is given the current folder's path when it is built.
    CurrentFolderScope scope(here.path());
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    FakePageObject object(ObjKind::Image);
    Link l;
    l.setAction(Link::File);
    l.setData(file + "|0|0|0|1");
    EXPECT_EQ(l.Build_HTML(context, object), "<a href=\"nota.txt\">");
    EXPECT_EQ(here.read("nota.txt"), "n");
}

TEST(Link, CollectingCopiesAFileLinksFileAndKeepsFiveFields)
{
    TestFolder source, group;
    const QString file = source.write("Doc.pdf", "d");
    const QString gone = source.file("gone.pdf");
    CurrentFolderScope scope(group.path());
    struct Case
    {
        qint32 action;
        QString data;
        QString collected;
        QStringList failures;
    };
    // Short data is filled up to five fields, so path|2 gains three empty ones, and a sixth field
    // is cut off. When the file is missing the data stays exactly as it was, extra field included,
    // and the path is reported. An empty path is no failure, yet its data is still trimmed. An
    // address link is left alone even when it holds the path of a real file.
    const Case cases[] = {
        {Link::File, file + "|2", group.file("Doc.pdf") + "|2|||", {}},
        {Link::File, file + "|2|300|200|0|extra", group.file("Doc.pdf") + "|2|300|200|0", {}},
        {Link::File, gone + "|1|0|0|1|extra", gone + "|1|0|0|1|extra", {gone}},
        {Link::File, "|0|0|0|1|extra", "|0|0|0|1", {}},
        {Link::Url, file + "|1", file + "|1", {}},
    };
    for (const Case &c : cases) {
        Site site;
        // A new collector for each case keeps the failures of one row out of the next.
        ProjectFileCollector collector(site);
        Link l;
        l.setAction(c.action);
        l.setData(c.data);
        l.GroupFile(collector);
        EXPECT_EQ(l.Data().toStdString(), c.collected.toStdString());
        EXPECT_EQ(collector.Failures(), c.failures) << c.data.toStdString();
    }
    // The collected copy keeps its capital letter, unlike the lower-case name a build gives to a
    // file.
    EXPECT_EQ(group.read("Doc.pdf"), "d");
}

TEST(Link, DescriptionNamesTheAction)
{
    Link l;
    EXPECT_EQ(l.GetDescription(), "Nessuno");
    l.setAction(Link::File);
    EXPECT_EQ(l.GetDescription(), "File o altra pagina");
    l.setAction(Link::DefaultPage);
    EXPECT_EQ(l.GetDescription(), "Pagina di default");
}

namespace {

// Sets all nine fields to something a new link does not have, so a field that is not saved or
// copied shows up. The text and border colours differ from each other, so a swap is noticed as
// well.
Link sampleLink()
{
    Link l;
    l.setAction(Link::File);
    l.setId(7);
    l.setData("/home/u/a.jpg|2|500|400|0");
    l.setDescription("Riga uno\r\nRiga due");
    l.setBackgColor(NoColor);
    l.setTextColor(0x123456);
    l.setBorderColor(0xABCDEF);
    l.setDoFade(false);
    l.setTextSize(5);
    return l;
}

// Uses EXPECT throughout, so one run reports every differing field instead of stopping at the
// first.
void expectSameLink(const Link &a, const Link &b)
{
    EXPECT_EQ(a.Action(), b.Action());
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Description(), b.Description());
    EXPECT_EQ(a.BackgColor(), b.BackgColor());
    EXPECT_EQ(a.TextColor(), b.TextColor());
    EXPECT_EQ(a.BorderColor(), b.BorderColor());
    EXPECT_EQ(a.DoFade(), b.DoFade());
    EXPECT_EQ(a.TextSize(), b.TextSize());
}

} // namespace

TEST(LinkRecord, HasTheDocumentedLayout)
{
    Link l;
    l.setAction(Link::Email);
    l.setId(3);
    l.setData("ab");
    ByteWriter file;
    l.PutInFile(file);
    // Numbers are stored low byte first, as the action 5 and the id 3 show. The id stands between
    // the two strings, true is a 16-bit FFFF, and the whole record takes 32 bytes. Moving or
    // widening a field would shift everything after it in projects already saved.
    const QByteArray expected = QByteArray::fromHex("05000000"     // Action
                                                    "00000040" "6162" // Data
                                                    "0300"         // id
                                                    "00000000"     // Description
                                                    "FFFFE100"     // BackgColor (#FFFFE1)
                                                    "00000000" "00000000"
                                                    "FFFF"         // DoFade
                                                    "0200");       // TextSize
    EXPECT_EQ(file.bytes().toHex().toStdString(), expected.toHex().toStdString());
}

TEST(LinkRecord, RoundTripsEveryField)
{
    const Link written = sampleLink();
    ByteWriter file;
    written.PutInFile(file);
    ByteReader reader(file.bytes());
    Link read;
    read.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    expectSameLink(read, written);
}

TEST(LinkRecord, CollectionWritesCountThenLinksAndAppendsOnRead)
{
    Links links;
    {
        // Lives just for this block. Its two queued answers are used up by the two Add calls, each
        // of which opens the dialog for a new link.
        ScriptedLinkEditor editor;
        Site site;
        editor.add({true, Link::Url, "http://a/|0", {}});
        editor.add({true, Link::Email, "x@y.it", {}});
        links.Add(nullptr, site, 0);
        links.Add(nullptr, site, 0);
    }
    ByteWriter file;
    links.PutInFile(file);
    // The count is a 16-bit number, low byte first.
    EXPECT_EQ(file.bytes().left(2), QByteArray::fromHex("0200"));

    Links target;
    // Gives the target two links to start with, so reading two more shows that GetFromFile
    // appends: 2 + 2 = 4. Links that are read keep their stored ids, so item 4 has id 2 although
    // item 2 has it already.
    target.CopyProperties(links);
    ByteReader reader(file.bytes());
    target.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    ASSERT_EQ(target.Count(), 4);
    EXPECT_EQ(target.Item(3).Data(), "http://a/|0");
    EXPECT_EQ(target.Item(4).id(), 2);
}

TEST(LinkRecord, CopiesAreDeepAndKeepIds)
{
    const Link original = sampleLink();
    Link copy;
    copy.CopyProperties(original);
    expectSameLink(copy, original);

    Links source;
    {
        ScriptedLinkEditor editor;
        Site site;
        editor.add({true, Link::Print, "", {}});
        source.Add(nullptr, site, 0);
    }
    Links copies;
    copies.CopyProperties(source);
    // If the collection were not emptied first, this second copy would leave it with two links.
    copies.CopyProperties(source);
    ASSERT_EQ(copies.Count(), 1) << "a copy replaces what the collection held";
    // Compares addresses: equal ones would mean that both collections share one link, and editing
    // one would change the other.
    EXPECT_NE(&copies.Item(1), &source.Item(1));
    EXPECT_EQ(copies.Item(1).id(), 1);
}

TEST(Links, PositionsAndIdsAreLookedUp)
{
    ScriptedLinkEditor editor;
    Site site;
    Links links;
    for (int i = 0; i < 3; ++i)
        editor.add({true, Link::Print, "", {}});
    for (int i = 0; i < 3; ++i)
        links.Add(nullptr, site, 0);
    // Item takes a position counted from 1, GetItem takes an id. The two agree here because three
    // new links get the ids 1 to 3. A position out of range throws, while an unknown id gives a
    // null pointer.
    EXPECT_EQ(links.GetItem(2), &links.Item(2));
    EXPECT_EQ(links.GetItem(9), nullptr);
    EXPECT_THROW(links.Item(0), AppError);
    EXPECT_THROW(links.Item(4), AppError);
    // Takes out position 2, which holds id 2. The other ids do not move up: id 3 now sits at
    // position 2, and position 3 no longer exists, so removing it throws.
    links.Remove(2);
    EXPECT_EQ(links.Count(), 2);
    EXPECT_EQ(links.GetItem(2), nullptr);
    EXPECT_THROW(links.Remove(3), AppError);
    int seen = 0;
    for (const Link &l : links)
        seen += l.id();
    EXPECT_EQ(seen, 1 + 3);
}

TEST(Links, AddGivesTheSmallestFreeId)
{
    ScriptedLinkEditor editor;
    Site site;
    Links links;
    // One answer for each dialog: four for the links set up and one for the Add under test.
    for (int i = 0; i < 5; ++i)
        editor.add({true, Link::Print, "", {}});
    for (int i = 0; i < 4; ++i)
        links.Add(nullptr, site, 0);
    links.Remove(3); // ids 1, 2 and 4 remain
    // The new link fills the gap in the ids but goes to the end of the collection, so id 3 is
    // found at position 4.
    EXPECT_EQ(links.Add(nullptr, site, 0), 3);
    EXPECT_EQ(links.Item(4).id(), 3);
}

TEST(Links, AddAndEditOutcomes)
{
    struct Case
    {
        const char *what;
        bool existing;
        // 0 asks for a new link, and an id the collection does not hold, such as 9, is handled the
        // same way.
        qint16 askedId;
        bool confirm;
        qint32 action;
        // The id of the edited link, or 0 when the edit leaves no link to use: a new one that was
        // cancelled, or one confirmed with None.
        qint16 result;
        // Confirming None depends on where the link came from. A new one is not added, while an
        // existing one stays in the collection with its action changed to None, so the count is 1
        // both times.
        int count;
    };
    // The collection holds one link, id 1 (action Print).
    const Case cases[] = {
        {"new, confirmed", false, 0, true, Link::Url, 2, 2},
        {"new, confirmed with None", false, 0, true, Link::None, 0, 1},
        {"new, cancelled", false, 0, false, Link::Url, 0, 1},
        {"unknown id edits a new link with a fresh id", false, 9, true, Link::Url, 2, 2},
        {"existing, confirmed", true, 1, true, Link::Url, 1, 1},
        {"existing, confirmed with None", true, 1, true, Link::None, 0, 1},
        {"existing, cancelled", true, 1, false, Link::Url, 1, 1},
    };
    for (const Case &c : cases) {
        ScriptedLinkEditor editor;
        Site site;
        Links links;
        // This first answer creates the link each case starts from. The one queued after it is for
        // the Edit call, which is why shown()[1] is the entry checked below.
        editor.add({true, Link::Print, "", {}});
        links.Add(nullptr, site, 0);
        editor.add({c.confirm, c.action, "http://x/|0", {}});
        EXPECT_EQ(links.Edit(nullptr, site, c.askedId), (Links::EditOutcome{c.result, c.confirm})) << c.what;
        EXPECT_EQ(links.Count(), c.count) << c.what;
        // The first link changes only when it is the one being edited and the edit is confirmed.
        // Adding a new link must leave it at Print.
        const qint32 expectedAction = c.existing && c.confirm ? c.action : Link::Print;
        EXPECT_EQ(links.Item(1).Action(), expectedAction) << c.what;
        ASSERT_EQ(editor.shown().size(), 2);
        EXPECT_EQ(editor.shown()[1].action, c.existing ? Link::Print : Link::None)
            << c.what << ": the editor shows the link being edited";
    }
}

TEST(LinkDialog, FillsTheEditorSiteFirstAndReadsItBack)
{
    ScriptedLinkEditor editor;
    Site site;
    Link l = sampleLink();
    // In order: tip text, background, text and border colour, fade as 0 or 1, and text size. Three
    // different colours make a mix-up visible when they are read back.
    LinkEditor::ToolTipControls typed{"Nuovo", 0x0000FF, 0x00FF00, 0xFF0000, 1, 4};
    editor.add({true, Link::Alert, "Ciao", typed});
    // There is no widget behind this address, so it can be passed on and compared but must not be
    // dereferenced.
    QWidget *owner = reinterpret_cast<QWidget *>(0x1);
    ASSERT_TRUE(l.ShowDialog(owner, site, true));

    const ScriptedLinkEditor::Shown &shown = editor.shown().at(0);
    EXPECT_EQ(shown.site, &site);
    // Guards the order of the calls that fill the editor: the site has to be set before the link.
    EXPECT_TRUE(shown.siteBeforeLink);
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(shown.action, Link::File);
    EXPECT_EQ(shown.data, "/home/u/a.jpg|2|500|400|0");
    EXPECT_EQ(shown.toolTip, (LinkEditor::ToolTipControls{"Riga uno\r\nRiga due", NoColor, 0x123456, 0xABCDEF, 0, 5}));
    EXPECT_FALSE(shown.optionsTabRemoved);

    EXPECT_EQ(l.Action(), Link::Alert);
    EXPECT_EQ(l.Data(), "Ciao");
    EXPECT_EQ(l.Description(), "Nuovo");
    EXPECT_EQ(l.BackgColor(), 0x0000FFu);
    EXPECT_EQ(l.TextColor(), 0x00FF00u);
    EXPECT_EQ(l.BorderColor(), 0xFF0000u);
    EXPECT_TRUE(l.DoFade());
    EXPECT_EQ(l.TextSize(), 4);
    // The id is not among the values the dialog returns, so it keeps its number.
    EXPECT_EQ(l.id(), 7);
}

TEST(LinkDialog, WithoutToolTipsTheLinkTakesTheUntouchedControls)
{
    ScriptedLinkEditor editor;
    Site site;
    Link l = sampleLink();
    // The empty braces stand for controls that nobody touched. Removing the options tab does not
    // spare the link's own tool tip: the controls are read back anyway, so the description is
    // emptied, the three colours become 0x808000 and the size goes from 5 to -1.
    editor.add({true, Link::Url, "http://x/|1", {}});
    ASSERT_TRUE(l.ShowDialog(nullptr, site, false));
    EXPECT_TRUE(editor.shown().at(0).optionsTabRemoved);
    EXPECT_EQ(l.Description(), "");
    EXPECT_EQ(l.BackgColor(), 0x808000u);
    EXPECT_EQ(l.TextColor(), 0x808000u);
    EXPECT_EQ(l.BorderColor(), 0x808000u);
    EXPECT_FALSE(l.DoFade());
    EXPECT_EQ(l.TextSize(), -1);
}

TEST(LinkDialog, CancelLeavesTheLinkAsItWas)
{
    ScriptedLinkEditor editor;
    Site site;
    Link l = sampleLink();
    // Each value differs from the one in sampleLink, so anything taken over despite the cancel
    // would be seen.
    editor.add({false, Link::Alert, "changed", LinkEditor::ToolTipControls{"x", 1, 2, 3, 1, 0}});
    EXPECT_FALSE(l.ShowDialog(nullptr, site, true));
    expectSameLink(l, sampleLink());
    // Shows that the dialog was really opened and that false came from the cancelled answer, not
    // from an early return.
    EXPECT_EQ(editor.sessionsLeft(), 0);
}

TEST(LinkDialog, NoInstalledEditorIsAnError)
{
    // No ScriptedLinkEditor exists in this test, so ShowDialog has nothing to ask. It throws
    // instead of returning false, which would look like a cancel.
    Site site;
    Link l;
    EXPECT_THROW(l.ShowDialog(nullptr, site, true), AppError);
}
