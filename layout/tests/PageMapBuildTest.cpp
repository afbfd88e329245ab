// A tree made on the page map, stored and built by the site's own build: the
// built menu, read back from the home page and (through Node.js) from
// "res/arrays.js", lists the entries in the map's walk order.

#include "BuildTestSite.h"
#include "Cp1252.h"
#include "MapTestHost.h"
#include "NodeScript.h"
#include "PageMap.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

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

} // namespace
