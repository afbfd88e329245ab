// A tree made on the page map, stored and built by the site's own build: the
// built menu, read back from the home page and (through Node.js) from
// "res/arrays.js", lists the entries in the map's walk order; a link to a
// page deleted on the map keeps leading nowhere, also once new pages came,
// and a Test after the deletion shows the page no more.

#include "AppFolders.h"
#include "BuildReport.h"
#include "BuildTestSite.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Cp1252.h"
#include "ErrorWords.h"
#include "FileRoutines.h"
#include "FileTree.h"
#include "FlashObject.h"
#include "FormObject.h"
#include "GalleryObject.h"
#include "ImageObject.h"
#include "MapTestHost.h"
#include "NodeScript.h"
#include "PageMap.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TableObject.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "TextObject.h"
#include "UiTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Beside the row's own type, where Google Test looks for it to print a row.
std::ostream &operator<<(std::ostream &out, const BuildReport::Row &row)
{
    return out << row.kind.toStdString() << " | " << row.object.toStdString() << " | " << row.file.toStdString()
               << " | " << row.reason.toStdString();
}

namespace {

const char *DumpScript = "const fs = require('fs'), vm = require('vm');\n"
                         "const sandbox = {};\n"
                         "vm.createContext(sandbox);\n"
                         "vm.runInContext(fs.readFileSync(process.argv[2], 'latin1'), sandbox);\n"
                         "process.stdout.write(JSON.stringify(sandbox));\n";

class PageMapBuildTest : public ::testing::Test
{
protected:
    PageMapBuildTest()
    {
        RegisterPageObjectKinds();
        host.openSite = &site;
        host.map = &map;
        host.current = &site.PageHome();
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("Sito della mappa"));
        map.FillMapFromPages(site);
    }

    MapNode &Titled(const QString &title) { return NodeTitled(map, title); }
    enum class Entry { Page, Level };
    // A new page or level under the node titled parent, named title.
    void Add(const QString &parent, const QString &title, Entry entry = Entry::Page)
    {
        map.Select(&Titled(parent));
        ASSERT_TRUE(entry == Entry::Level ? map.AddMapLevel() : map.AddMapPage(PageMap::Paste::No));
        ASSERT_TRUE(map.AfterLabelEdit(*map.Selected(), title));
    }

    // The menu as the built site shows it: the main menu's entries from the
    // home page, each level followed by its own array's entries, depth first.
    QStringList BuiltMenuOrder(const QString &folder)
    {
        QFile home(folder + QStringLiteral("/home.html"));
        EXPECT_TRUE(home.open(QIODevice::ReadOnly));
        const QString html = Cp1252::decode(home.readAll());
        QString error;
        const TestFolder scripts;
        const QString dump = scripts.write(QStringLiteral("dump.js"), DumpScript);
        const QString json = NodeScript::run(dump, {folder + QStringLiteral("/res/arrays.js")}, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        arrays = QJsonDocument::fromJson(json.toUtf8()).object();

        static const QRegularExpression entry(
            QStringLiteral(R"re(<div class="mainMenu" id="ID_el(page|menu)(\d+)"[^>]*>(?:<img[^>]*>)?(.*?)</div>)re"));
        QStringList order;
        for (auto match = entry.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            order.append(found.captured(3));
            if (found.captured(1) == QStringLiteral("menu"))
                order += LevelOrder(QStringLiteral("arMenu") + found.captured(2));
        }
        return order;
    }
    QStringList LevelOrder(const QString &arrayName)
    {
        QStringList order;
        const QJsonArray entries = arrays.value(arrayName).toArray();
        for (qsizetype at = 0; at + 2 < entries.size(); at += 3) {
            order.append(entries[at].toString());
            if (entries[at + 2].toInt() == 1)
                order += LevelOrder(arrayName + u'_' + QString::number(at / 3 + 1));
        }
        return order;
    }

    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RenderHostScope renderHost;
    Site site;
    MapTestHost host;
    PageMap map{host};
    QJsonObject arrays;
};

TEST_F(PageMapBuildTest, TheBuiltMenuFollowsTheMap)
{
    ASSERT_TRUE(NodeScript::present());
    Add(QStringLiteral("Menu"), QStringLiteral("Chi siamo"));
    Add(QStringLiteral("Menu"), QStringLiteral("Servizi"), Entry::Level);
    Add(QStringLiteral("Servizi"), QStringLiteral("Consulenza"));
    Add(QStringLiteral("Servizi"), QStringLiteral("Formazione \"aziendale\""));
    Add(QStringLiteral("Servizi"), QStringLiteral("Corsi"), Entry::Level);
    Add(QStringLiteral("Corsi"), QStringLiteral("Base"));
    Add(QStringLiteral("Corsi"), QStringLiteral("Avanzato"));
    Add(QStringLiteral("Menu"), QStringLiteral("Prodotti"), Entry::Level);
    Add(QStringLiteral("Prodotti"), QStringLiteral("Catalogo"));
    Add(QStringLiteral("Prodotti"), QStringLiteral("Archivio"));
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    Add(QStringLiteral("Menu"), QStringLiteral("Contatti"));
    // Rearranged: Prodotti before Servizi, Contatti into Corsi, Avanzato
    // above Base, Consulenza after Corsi.
    map.Select(&Titled(QStringLiteral("Prodotti")));
    ASSERT_TRUE(map.MoveUp());
    ASSERT_TRUE(map.DropNode(Titled(QStringLiteral("Contatti")), &Titled(QStringLiteral("Corsi"))));
    ASSERT_TRUE(map.DropNode(Titled(QStringLiteral("Avanzato")), &Titled(QStringLiteral("Base"))));
    map.Select(&Titled(QStringLiteral("Consulenza")));
    ASSERT_TRUE(map.MoveDown());
    ASSERT_TRUE(map.MoveDown());
    ASSERT_EQ(Outline(*map.tree().Menu()), QStringLiteral("Chi siamo Prodotti(Catalogo Archivio) Servizi(Formazione "
                                                          "\"aziendale\" Corsi(Avanzato Base Contatti) Consulenza)"));
    ASSERT_TRUE(map.StorePanel());

    TestFolder output;
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join(u'\n').toStdString();

    QStringList expected{site.PageHome().Title()};
    for (const MapNode *node : map.tree().WalkOrder()) {
        if (!MapImages::IsHidden(node->Image()))
            expected.append(node->Text());
    }
    EXPECT_EQ(BuiltMenuOrder(output.path()), expected);
    for (const MapNode *node : map.tree().WalkOrder()) {
        if (node->IsPage()) {
            EXPECT_TRUE(QFile::exists(output.file(node->Key() + QStringLiteral(".html")))) << node->Text().toStdString();
        }
    }
}

// ---- links to deleted pages ------------------------------------------------

// links holding link under the id 1, as the text and table editors leave
// their first link.
void HoldAsFirst(Links &links, Link link)
{
    link.setId(1);
    ByteWriter record;
    record.writeInt16(1);
    link.PutInFile(record);
    ByteReader file(record.bytes());
    links.GetFromFile(file);
}

// A text at the first cell of page whose one word is a link, link.
TextObject &LinkingText(Page &page, const Link &link)
{
    TextObject &text = placeOn<TextObject>(page, QStringLiteral("0_01"), 0);
    text.setText(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}"
                                "\\f0\\fs20 Vedi il \\ATXht1 listino\\ATXht0 .\\par}"));
    HoldAsFirst(text.Links(), link);
    return text;
}

// A text on the home page whose one word links the page keyed key, which
// the page picker named name.
TextObject &LinkingText(Page &home, const QString &key, const QString &name = QStringLiteral("Listino"))
{
    Link link;
    link.setAction(Link::Page);
    link.setData(name + QLatin1Char('|') + key + QStringLiteral("|0"));
    return LinkingText(home, link);
}

// The test of the tester's report: a text links a page, the page is deleted,
// the project saved and opened again, and a page added.  The new page takes
// another key than the deleted one, the link still leads nowhere and the
// build still says so.
TEST_F(PageMapBuildTest, ALinkToADeletedPageNeverLeadsToAPageAddedAfterReopening)
{
    Add(QStringLiteral("Menu"), QStringLiteral("Orari"));
    Add(QStringLiteral("Menu"), QStringLiteral("Listino"));
    ASSERT_TRUE(map.StorePanel());
    const QString listino = Titled(QStringLiteral("Listino")).Key();
    LinkingText(site.PageHome(), listino);
    map.Select(&Titled(QStringLiteral("Listino")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    TestFolder folder;
    const QString project = folder.file(QStringLiteral("sito.vkd"));
    ASSERT_TRUE(site.Save(project));
    Site reopened;
    ASSERT_TRUE(reopened.Load(project));
    host.openSite = &reopened;
    host.current = &reopened.PageHome();
    map.FillMapFromPages(reopened);
    Add(QStringLiteral("Menu"), QStringLiteral("Novità"));
    ASSERT_TRUE(map.StorePanel());

    const QString added = Titled(QStringLiteral("Novità")).Key();
    EXPECT_NE(added.toLower(), listino.toLower());
    EXPECT_EQ(added, QStringLiteral("pg002")) << "the next number after the one the link keeps";
    TestFolder output;
    reopened.setBuildTest(false);
    ASSERT_TRUE(reopened.Build_All(output.path(), QString())) << reopened.BuildFailures().join(u'\n').toStdString();
    const QString home = Cp1252::decode(output.read(QStringLiteral("home.html")));
    EXPECT_TRUE(home.contains(QStringLiteral("<a class=\"QxLink\" href=\"#\">listino</a>"))) << home.toStdString();
    EXPECT_FALSE(home.contains(added + QStringLiteral(".html\">listino"))) << home.toStdString();
    const auto deleted = std::count_if(reopened.BuildWarnings().cbegin(), reopened.BuildWarnings().cend(),
                                       [](const BuildContext::Warning &warning) {
                                           return warning.kind == BuildContext::WarningKind::DeletedPage;
                                       });
    EXPECT_EQ(deleted, 1) << "the build still tells of the link";
    reopened.Reset();
}

// Whatever holds the name of the deleted page, no new page or level takes
// its key; the other keys are chosen as before.
struct NamingCase
{
    const char *name;
    // Makes site name the page keyed key.
    std::function<void(Site &site, const QString &key)> namePage;

    friend void PrintTo(const NamingCase &c, std::ostream *out) { *out << c.name; }
};

Link PageLink(const QString &key, qint32 action = Link::Page)
{
    Link link;
    link.setAction(action);
    link.setData(action == Link::Page ? QStringLiteral("Listino|") + key + QStringLiteral("|1") : key);
    return link;
}

class DeletedPageKeyTest : public PageMapBuildTest, public ::testing::WithParamInterface<NamingCase>
{
};

TEST_P(DeletedPageKeyTest, NoNewEntryTakesTheKeyOfADeletedPageThatIsStillNamed)
{
    Add(QStringLiteral("Menu"), QStringLiteral("Listino"));
    ASSERT_TRUE(map.StorePanel());
    const QString listino = Titled(QStringLiteral("Listino")).Key();
    ASSERT_EQ(listino, QStringLiteral("pg000"));
    GetParam().namePage(site, listino.toUpper());
    map.Select(&Titled(QStringLiteral("Listino")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    Add(QStringLiteral("Menu"), QStringLiteral("Nuova"));
    Add(QStringLiteral("Menu"), QStringLiteral("Livello"), Entry::Level);
    EXPECT_EQ(Titled(QStringLiteral("Nuova")).Key(), QStringLiteral("pg001"));
    EXPECT_EQ(Titled(QStringLiteral("Livello")).Key(), QStringLiteral("lv000")) << "levels count apart";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DeletedPageKeyTest,
    ::testing::Values(
        NamingCase{"TextLink", [](Site &site, const QString &key) { LinkingText(site.PageHome(), key); }},
        NamingCase{"TableCellLink",
                   [](Site &site, const QString &key) {
                       TableObject &table = placeOn<TableObject>(site.PageHome(), QStringLiteral("4_00"), 0);
                       ByteWriter record;
                       record.writeInt16(1);
                       Link link = PageLink(key);
                       link.setId(1);
                       link.PutInFile(record);
                       ByteReader file(record.bytes());
                       table.Links().GetFromFile(file);
                   }},
        NamingCase{"ImageLink",
                   [](Site &site, const QString &key) {
                       placeOn<ImageObject>(site.PageHome(), QStringLiteral("1_00"), 0).Link().CopyProperties(PageLink(key));
                   }},
        NamingCase{"SlideLink",
                   [](Site &site, const QString &key) {
                       auto slide = std::make_unique<SlideItem>();
                       slide->Link().CopyProperties(PageLink(key));
                       placeOn<SlideShowObject>(site.PageHome(), QStringLiteral("6_00"), 0).ListItem().push_back(std::move(slide));
                   }},
        NamingCase{"SlideShowLinkOfAGalleryPicture",
                   [](Site &site, const QString &key) {
                       auto item = std::make_unique<GalleryItem>();
                       item->Link().CopyProperties(PageLink(key, Link::SlideShow));
                       placeOn<GalleryObject>(site.PageHome(), QStringLiteral("5_00"), 0).ListItem().push_back(std::move(item));
                   }},
        NamingCase{"FormConfirmationPage",
                   [](Site &site, const QString &key) {
                       placeOn<FormObject>(site.PageHome(), QStringLiteral("8_00"), 0).setPageToJump(key);
                   }},
        NamingCase{"ReservedAreaRegistrationPage",
                   [](Site &site, const QString &key) { site.PagesLocked().setPageToJump(key); }}),
    [](const ::testing::TestParamInfo<NamingCase> &info) { return std::string(info.param.name); });

// A page copied before its link's page was deleted brings the link back
// with each paste: the key stays off new pages meanwhile.
TEST_F(PageMapBuildTest, TheLinksOfTheCopiedPageKeepTheirKeysToo)
{
    Add(QStringLiteral("Menu"), QStringLiteral("Listino"));
    Add(QStringLiteral("Menu"), QStringLiteral("Copiata"));
    ASSERT_TRUE(map.StorePanel());
    Page &copied = site.Pages().Item(Titled(QStringLiteral("Copiata")).Key());
    placeOn<ImageObject>(copied, QStringLiteral("1_00"), 0).Link().CopyProperties(PageLink(QStringLiteral("pg000")));
    map.Select(&Titled(QStringLiteral("Copiata")));
    ASSERT_TRUE(map.CutPage());
    map.Select(&Titled(QStringLiteral("Listino")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());
    ASSERT_FALSE(site.NamedPageKeys().contains(QStringLiteral("pg000"))) << "no page of the site links it";

    Add(QStringLiteral("Menu"), QStringLiteral("Nuova"));
    EXPECT_EQ(Titled(QStringLiteral("Nuova")).Key(), QStringLiteral("pg001"));
}

// ---- a Test after a deletion -------------------------------------------

// The Test of the whole site as the frame's "Prova" runs it, into the
// scratch folder, and the report the user is shown after it.
class DeletedPageTest : public PageMapBuildTest
{
protected:
    DeletedPageTest() { EmptyFolder(AppFolders::scratchFolder(), false); }

    BuildReport Test() { return Test(site); }
    static BuildReport Test(Site &tested)
    {
        tested.setBuildTest(true);
        const bool built = tested.Build_All(QString(), QString());
        tested.setBuildTest(false);
        EXPECT_TRUE(built) << tested.BuildFailures().join(u'\n').toStdString();
        return BuildReport::OfBuild(tested, built);
    }
    static QString TestFile(const QString &name)
    {
        QFile file(AppFolders::scratchFolder() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? Cp1252::decode(file.readAll()) : QString();
    }
    static QList<BuildReport::Row> DeletedPageRows(const BuildReport &report)
    {
        QList<BuildReport::Row> rows;
        for (const BuildReport::Row &row : report.rows()) {
            if (row.kind == BuildReport::KindName(BuildContext::WarningKind::DeletedPage))
                rows.append(row);
        }
        return rows;
    }

    // A picture at the first cell of page whose link is link, as the image
    // editor's Ok leaves it.
    ImageObject &Picture(Page &page, const Link &link)
    {
        ImageObject &picture = placeOn<ImageObject>(page, QStringLiteral("1_00"), 0);
        const QString file = pictures.file(page.Key() + QStringLiteral(".png"));
        EXPECT_TRUE(TestPictures::photo(120, 90).save(file));
        picture.setFileName(file);
        picture.Link().CopyProperties(link);
        picture.setReBuild(true);
        return picture;
    }
    // A link that opens file in the same window.
    static Link FileLink(const QString &file)
    {
        Link link;
        link.setAction(Link::File);
        link.setData(file + QStringLiteral("|0|500|500|1"));
        return link;
    }
    // The file an image object's markup shows.
    static QString PictureFile(const ImageObject &picture)
    {
        static const QRegularExpression source(QStringLiteral("<img src=\"([^\"]+)\""));
        return source.match(picture.HTMLCode()).captured(1);
    }

    TestFolder pictures;
};

// The tester's road: a picture of the home page links the price list, a
// Test shows the link, the page is deleted on the map and the site tested
// again, twice.  Each Test after the deletion lists the link that now leads
// nowhere; the home page no longer leads to the page's file; and the Test
// folder no longer holds what was built for that page alone (its file and
// its picture), while the file its picture opened stays, since the
// timetable's picture still opens it.
TEST_F(DeletedPageTest, EveryTestAfterADeletionReportsTheLinkAndShowsThePageNoMore)
{
    Add(QStringLiteral("Menu"), QStringLiteral("Orari"));
    Add(QStringLiteral("Menu"), QStringLiteral("Listino"));
    ASSERT_TRUE(map.StorePanel());
    Page &listino = site.Pages().Item(Titled(QStringLiteral("Listino")).Key());
    const QString listinoFile = listino.Key() + QStringLiteral(".html");
    const QString timetable = pictures.write(QStringLiteral("orario.pdf"), "%PDF orario");
    Picture(site.Pages().Item(Titled(QStringLiteral("Orari")).Key()), FileLink(timetable));
    const QString listinoPicture = [&] {
        const ImageObject &picture = Picture(listino, FileLink(timetable));
        EXPECT_TRUE(Test().isEmpty());
        return PictureFile(picture);
    }();
    ASSERT_FALSE(listinoPicture.isEmpty());

    Picture(site.PageHome(), PageLink(listino.Key()));
    ASSERT_TRUE(Test().isEmpty());
    ASSERT_TRUE(TestFile(QStringLiteral("home.html")).contains(QStringLiteral("<a href=\"") + listinoFile));
    const QMap<QString, QByteArray> before = FileTree::Of(AppFolders::scratchFolder());
    ASSERT_TRUE(before.contains(QStringLiteral("orario.pdf")));
    map.Select(&Titled(QStringLiteral("Listino")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    const BuildReport::Row deadLink{
        BuildReport::KindName(BuildContext::WarningKind::DeletedPage),
        BuildReport::ObjectDescription(site, QStringLiteral("home/1_00")), QStringLiteral("Listino"),
        ErrorWords::OfReason(GetResText(1154, GetResText(1155, site.PageHome().Title())))};
    for (const char *test : {"the Test after the deletion", "the Test after that"}) {
        EXPECT_EQ(Test().rows(), QList<BuildReport::Row>{deadLink}) << test;
        const QString home = TestFile(QStringLiteral("home.html"));
        EXPECT_TRUE(home.contains(QStringLiteral("<a href=\"#\" target=\"new\"><img"))) << test;
        EXPECT_FALSE(home.contains(listinoFile)) << test;
        const QMap<QString, QByteArray> now = FileTree::Of(AppFolders::scratchFolder());
        QStringList gone;
        for (const QString &file : before.keys()) {
            if (!now.contains(file))
                gone.append(file);
        }
        QStringList expected{listinoFile, listinoPicture};
        expected.sort();
        EXPECT_EQ(gone, expected) << test;
    }
}

// Whatever leads to a deleted page, the report names the page alike: by its
// place in the map, as a link stores it from the page picker, also where a
// form or the reserved area keeps only the page's key; and it names the
// holder, an object by its place or the reserved area.
struct HolderCase
{
    const char *name;
    // Makes site lead to the page keyed key, the page picker's "Servizi\Listino".
    std::function<void(Site &site, const QString &key)> leadTo;
    // The holder as the build names it.
    const char *holder;

    friend void PrintTo(const HolderCase &c, std::ostream *out) { *out << c.name; }
};

class DeletedPageRowTest : public DeletedPageTest, public ::testing::WithParamInterface<HolderCase>
{
};

TEST_P(DeletedPageRowTest, NamesThePageByItsPlaceInTheMapAndTheHolder)
{
    Add(QStringLiteral("Menu"), QStringLiteral("Servizi"), Entry::Level);
    Add(QStringLiteral("Servizi"), QStringLiteral("Orari"));
    // A page of the reserved area, so that visitors reach the login page.
    map.HiddenLockedClicked({.hidden = false, .locked = true});
    Add(QStringLiteral("Servizi"), QStringLiteral("Listino"));
    ASSERT_TRUE(map.StorePanel());
    GetParam().leadTo(site, Titled(QStringLiteral("Listino")).Key());
    map.Select(&Titled(QStringLiteral("Listino")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    const QList<BuildReport::Row> rows = DeletedPageRows(Test());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].file, QStringLiteral("Servizi\\Listino"));
    EXPECT_EQ(rows[0].object, BuildReport::ObjectDescription(site, QString::fromUtf8(GetParam().holder)));
    EXPECT_FALSE(rows[0].object.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DeletedPageRowTest,
    ::testing::Values(
        HolderCase{"LinkOfAText",
                   [](Site &site, const QString &key) {
                       LinkingText(site.PageHome(), key, QStringLiteral("Servizi\\Listino"));
                   },
                   "home/0_01"},
        HolderCase{"FormConfirmationPage",
                   [](Site &site, const QString &key) {
                       FormObject &form = placeOn<FormObject>(site.PageHome(), QStringLiteral("8_00"), 0);
                       form.setMailTo(QStringLiteral("info@esempio.it"));
                       FormFieldItem name;
                       name.setDescription(QStringLiteral("Nome"));
                       form.setListItem({name});
                       form.setPageToJump(key);
                   },
                   "home/8_00"},
        HolderCase{"ReservedAreaRegistrationPage",
                   [](Site &site, const QString &key) { site.PagesLocked().setPageToJump(key); }, "Area riservata"}),
    [](const ::testing::TestParamInfo<HolderCase> &info) { return std::string(info.param.name); });

// ---- every holder of a link to a deleted page ---------------------------

// A link to the page keyed key as the link editor stores it: a page link
// names the page as the page picker shows it ("Beta"), a slide-show link
// names the page alone.
Link LinkTo(const QString &key, qint32 action = Link::Page)
{
    Link link;
    link.setAction(action);
    link.setData(action == Link::Page ? QStringLiteral("Beta|") + key + QStringLiteral("|0") : key);
    return link;
}

// Where a row puts what leads to the page Beta: on the page Alfa of site;
// the pictures it shows go into pictures.
struct HolderPlace
{
    Site &site;
    Page &alfa;
    QString beta;
    const TestFolder &pictures;

    QString Picture(const QString &name) const
    {
        const QString file = pictures.file(name);
        EXPECT_TRUE(TestPictures::photo(120, 90).save(file));
        return file;
    }
};

struct LinkHolderCase
{
    const char *name;
    std::function<void(const HolderPlace &place)> leadToBeta;
    // The holder as the build names it, and the file of the Test folder
    // that holds its markup.
    const char *holder;
    const char *holderFile;

    friend void PrintTo(const LinkHolderCase &c, std::ostream *out) { *out << c.name; }
};

class AlfaBetaGammaTest : public DeletedPageTest
{
protected:
    // Pages Alfa, Beta and Gamma; Gamma belongs to the reserved area, so
    // that each Test writes the login page too.
    void MakeAlfaBetaGamma()
    {
        Add(QStringLiteral("Menu"), QStringLiteral("Alfa"));
        Add(QStringLiteral("Menu"), QStringLiteral("Beta"));
        Add(QStringLiteral("Menu"), QStringLiteral("Gamma"));
        map.HiddenLockedClicked({.hidden = false, .locked = true});
        ASSERT_TRUE(map.StorePanel());
    }
    HolderPlace Place()
    {
        return {site, site.Pages().Item(Titled(QStringLiteral("Alfa")).Key()), Titled(QStringLiteral("Beta")).Key(),
                pictures};
    }
    static bool InTestFolder(const QString &name)
    {
        return QFileInfo::exists(AppFolders::scratchFolder() + u'/' + name);
    }
    // The lines of text that name what the page keyed key wrote (its file,
    // its slide show's full-screen page).
    static QStringList LinesNaming(const QString &text, const QString &key)
    {
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeIf([&key](const QString &line) { return !line.contains(key); });
        return lines;
    }
};

class DeletedLinkHolderTest : public AlfaBetaGammaTest, public ::testing::WithParamInterface<LinkHolderCase>
{
};

// The tester's road for whatever can lead to a page: Alfa leads to Beta,
// a Test, Beta deleted on the map, two Tests more.  Each Test after the
// deletion lists the holder's link once, by the page's name; the holder's
// page no longer names Beta's files; and Beta's file is gone.
TEST_P(DeletedLinkHolderTest, EveryTestAfterTheDeletionReportsTheHolderAndLeadsNoMoreToThePage)
{
    MakeAlfaBetaGamma();
    const HolderPlace place = Place();
    GetParam().leadToBeta(place);
    const QString betaFile = place.beta + QStringLiteral(".html");
    ASSERT_TRUE(DeletedPageRows(Test()).isEmpty());
    ASSERT_TRUE(InTestFolder(betaFile));
    map.Select(&Titled(QStringLiteral("Beta")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    const QString holder = BuildReport::ObjectDescription(site, QString::fromUtf8(GetParam().holder));
    for (const char *test : {"the Test after the deletion", "the Test after that"}) {
        const QList<BuildReport::Row> rows = DeletedPageRows(Test());
        EXPECT_EQ(rows.size(), 1) << test;
        for (const BuildReport::Row &row : rows) {
            EXPECT_EQ(row.object, holder) << test;
            EXPECT_EQ(row.file, QStringLiteral("Beta")) << test;
        }
        const QString holderFile = TestFile(QString::fromLatin1(GetParam().holderFile));
        ASSERT_FALSE(holderFile.isEmpty()) << test;
        EXPECT_EQ(LinesNaming(holderFile, place.beta), QStringList()) << test;
        EXPECT_FALSE(InTestFolder(betaFile)) << test;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DeletedLinkHolderTest,
    ::testing::Values(
        LinkHolderCase{"TextPageLink", [](const HolderPlace &at) { LinkingText(at.alfa, LinkTo(at.beta)); },
                       "pg000/0_01", "pg000.html"},
        LinkHolderCase{"TextSlideShowLink",
                       [](const HolderPlace &at) {
                           SlideShowObject &show =
                               placeOn<SlideShowObject>(at.site.Pages().Item(at.beta), QStringLiteral("6_00"), 0);
                           auto slide = std::make_unique<SlideItem>();
                           slide->setFileName(at.Picture(QStringLiteral("beta.png")));
                           show.ListItem().push_back(std::move(slide));
                           show.setEnableFullScreen(true);
                           LinkingText(at.alfa, LinkTo(at.beta, Link::SlideShow));
                       },
                       "pg000/0_01", "pg000.html"},
        LinkHolderCase{"TableCellLink",
                       [](const HolderPlace &at) {
                           TableObject &table = placeOn<TableObject>(at.alfa, QStringLiteral("4_00"), 0);
                           table.Grid().Cell(0, 0).Text = QStringLiteral("Beta");
                           table.Grid().Cell(0, 0).LinkID = 1;
                           HoldAsFirst(table.Links(), LinkTo(at.beta));
                       },
                       "pg000/4_00", "pg000.html"},
        LinkHolderCase{"PictureLink",
                       [](const HolderPlace &at) {
                           ImageObject &picture = placeOn<ImageObject>(at.alfa, QStringLiteral("1_00"), 0);
                           picture.setFileName(at.Picture(QStringLiteral("alfa.png")));
                           picture.Link().CopyProperties(LinkTo(at.beta));
                       },
                       "pg000/1_00", "pg000.html"},
        LinkHolderCase{"SlideLink",
                       [](const HolderPlace &at) {
                           SlideShowObject &show = placeOn<SlideShowObject>(at.alfa, QStringLiteral("6_00"), 0);
                           for (const QString &name : {QStringLiteral("uno.png"), QStringLiteral("due.png")}) {
                               auto slide = std::make_unique<SlideItem>();
                               slide->setFileName(at.Picture(name));
                               show.ListItem().push_back(std::move(slide));
                           }
                           show.ListItem().front()->Link().CopyProperties(LinkTo(at.beta));
                       },
                       "pg000/6_00", "pg000.html"},
        LinkHolderCase{"GalleryPictureLink",
                       [](const HolderPlace &at) {
                           auto item = std::make_unique<GalleryItem>();
                           item->setFileName(at.Picture(QStringLiteral("galleria.png")));
                           item->Link().CopyProperties(LinkTo(at.beta));
                           GalleryObject &gallery = placeOn<GalleryObject>(at.alfa, QStringLiteral("5_00"), 0);
                           gallery.ListItem().push_back(std::move(item));
                       },
                       "pg000/5_00", "pg000.html"},
        LinkHolderCase{"FormConfirmationPage",
                       [](const HolderPlace &at) {
                           FormObject &form = placeOn<FormObject>(at.alfa, QStringLiteral("8_00"), 0);
                           form.setMailTo(QStringLiteral("info@esempio.it"));
                           FormFieldItem name;
                           name.setDescription(QStringLiteral("Nome"));
                           form.setListItem({name});
                           form.setPageToJump(at.beta);
                       },
                       "pg000/8_00", "pg000.html"},
        LinkHolderCase{"LoginPageRegistration",
                       [](const HolderPlace &at) { at.site.PagesLocked().setPageToJump(at.beta); }, "Area riservata",
                       "login.html"}),
    [](const ::testing::TestParamInfo<LinkHolderCase> &info) { return std::string(info.param.name); });

// ---- what a Test keeps reporting --------------------------------------

// A holder whose build gives rows the author must read (pictures left out,
// columns cut, a movie no browser plays), placed by place; kind and a part
// of the reason name the row it must give.
struct ReportingHolderCase
{
    const char *name;
    std::function<void(const HolderPlace &place)> place;
    BuildContext::WarningKind kind;
    const char *reasonPart;

    friend void PrintTo(const ReportingHolderCase &c, std::ostream *out) { *out << c.name; }
};

class KeptRowsTest : public AlfaBetaGammaTest, public ::testing::WithParamInterface<ReportingHolderCase>
{
};

// The tester's road: the holder built at the first Test, then Tested
// again and again, and once more after Beta, which the holder does not
// lead to, was deleted on the map.  The holder's page still shows what its
// rows tell of, so every Test lists every one of them.
TEST_P(KeptRowsTest, EveryTestListsTheRowsOfTheHoldersLastBuild)
{
    MakeAlfaBetaGamma();
    GetParam().place(Place());
    const QList<BuildReport::Row> first = Test().rows();
    const QString kind = BuildReport::KindName(GetParam().kind);
    ASSERT_TRUE(std::any_of(first.cbegin(), first.cend(), [&kind](const BuildReport::Row &row) {
        return row.kind == kind && row.reason.contains(QString::fromUtf8(GetParam().reasonPart));
    })) << ::testing::PrintToString(first);

    for (const char *test : {"the second Test", "the third Test"})
        EXPECT_EQ(Test().rows(), first) << test;
    map.Select(&Titled(QStringLiteral("Beta")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());
    EXPECT_EQ(Test().rows(), first) << "the Test after Beta was deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, KeptRowsTest,
    ::testing::Values(
        ReportingHolderCase{"SlideShowPicturesLeftOut",
                            [](const HolderPlace &at) {
                                SlideShowObject &show = placeOn<SlideShowObject>(at.alfa, QStringLiteral("6_00"), 0);
                                const QStringList files{at.Picture(QStringLiteral("mare.png")),
                                                        at.pictures.file(QStringLiteral("assente.png")),
                                                        at.pictures.write(QStringLiteral("rotta.png"), "no picture")};
                                for (const QString &file : files) {
                                    auto slide = std::make_unique<SlideItem>();
                                    slide->setFileName(file);
                                    show.ListItem().push_back(std::move(slide));
                                }
                            },
                            BuildContext::WarningKind::ObjectFile, ""},
        ReportingHolderCase{"TableColumnCut",
                            [](const HolderPlace &at) {
                                at.alfa.setCols(3);
                                TableObject &table = placeOn<TableObject>(at.alfa, QStringLiteral("4_00"), 0);
                                table.Grid().Cell(0, 0).Text = QStringLiteral("Prezzi");
                            },
                            BuildContext::WarningKind::TableColumns, "colonna 3 non visualizzata"},
        ReportingHolderCase{"FlashMovie",
                            [](const HolderPlace &at) {
                                placeOn<FlashObject>(at.alfa, QStringLiteral("2_00"), 0)
                                    .setFileName(at.pictures.write(QStringLiteral("filmato.swf"), "FWS filmato"));
                            },
                            BuildContext::WarningKind::NoBrowserPlays, "Flash"},
        ReportingHolderCase{"IntroPageFlashMovie",
                            [](const HolderPlace &at) {
                                at.site.PageIntro().setDefault(false);
                                at.site.PageIntro().setFileName(
                                    at.pictures.write(QStringLiteral("ingresso.swf"), "FWS ingresso"));
                            },
                            BuildContext::WarningKind::NoBrowserPlays, "Flash"}),
    [](const ::testing::TestParamInfo<ReportingHolderCase> &info) { return std::string(info.param.name); });

// The project saved with Beta deleted and opened again: a form and the
// login page, which store Beta's key alone, are reported by Beta's name as
// the link of a text is, not by the key.
TEST_F(AlfaBetaGammaTest, AfterReopeningTheFormAndTheLoginPageNameTheDeletedPageAsALinkDoes)
{
    MakeAlfaBetaGamma();
    const HolderPlace place = Place();
    LinkingText(place.alfa, LinkTo(place.beta));
    FormObject &form = placeOn<FormObject>(place.alfa, QStringLiteral("8_00"), 1);
    form.setMailTo(QStringLiteral("info@esempio.it"));
    FormFieldItem name;
    name.setDescription(QStringLiteral("Nome"));
    form.setListItem({name});
    form.setPageToJump(place.beta);
    site.PagesLocked().setPageToJump(place.beta);
    map.Select(&Titled(QStringLiteral("Beta")));
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    ASSERT_TRUE(map.StorePanel());

    TestFolder folder;
    const QString project = folder.file(QStringLiteral("sito.vkd"));
    ASSERT_TRUE(site.Save(project));
    Site reopened;
    ASSERT_TRUE(reopened.Load(project));
    QStringList named;
    for (const BuildReport::Row &row : DeletedPageRows(Test(reopened)))
        named.append(row.object + QStringLiteral(": ") + row.file);
    EXPECT_EQ(named, (QStringList{BuildReport::ObjectDescription(reopened, QStringLiteral("pg000/0_01")) + ": Beta",
                                  BuildReport::ObjectDescription(reopened, QStringLiteral("pg000/8_00")) + ": Beta",
                                  QStringLiteral("Area riservata: Beta")}));
    reopened.Reset();
}

} // namespace
