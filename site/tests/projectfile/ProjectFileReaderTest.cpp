/*
 * The tests save a Site to disk, let a separate Python script read the file and print it as JSON,
 * and compare that with JSON built here straight from the Site. The helpers nest as the model
 * does: siteJson takes in the pages, styles and special pages, pageJson the objects, objectJson
 * the links and the box style. expectSameJson then walks both trees side by side and reports a
 * difference with its path. The key names used here are a contract with the script, so a field
 * must be added on both sides. The expected JSON is built after the save, so it includes whatever
 * Save itself changes in the model.
 */
#include "MemoryCredentialStore.h"
#include "Numeric.h"
#include "ProcessRunner.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// The outside reader of the file layout (tests/data/vkd_reader.py) reads what
// the program writes, and each field it finds must be the model's.

namespace {

QJsonObject fontJson(const ::Font &font)
{
    return {{"name", font.name}, {"size", Numeric::roundHalfEven(font.size)}, {"bold", font.bold}, {"italic", font.italic}};
}

// Widening to 64 bits picks QJsonValue's integer constructor and keeps the value positive:
// 0x4F5051 becomes 5197905.
QJsonValue colour(Colour value)
{
    return static_cast<qint64>(value);
}

// Used both for an object's single link and for each entry of its list of links, so the two have
// the same shape in the JSON.
QJsonObject linkJson(const Link &link)
{
    return {{"Action", link.Action()},           {"Data", link.Data()},
            {"id", link.id()},                   {"Description", link.Description()},
            {"BackgColor", colour(link.BackgColor())}, {"TextColor", colour(link.TextColor())},
            {"BorderColor", colour(link.BorderColor())}, {"DoFade", link.DoFade()},
            {"TextSize", link.TextSize()}};
}

// The two fonts stay nested objects, so a difference in one is reported with a path that ends like
// Aspect.TitleFont.size.
QJsonObject aspectJson(const BoxStyle &a)
{
    return {{"BackColor", colour(a.BackColor())},
            {"BorderColor", colour(a.BorderColor())},
            {"BorderWidth", a.BorderWidth()},
            {"Title", a.Title()},
            {"TitleFont", fontJson(a.TitleFont())},
            {"TitleBackColor", colour(a.TitleBackColor())},
            {"TitleForeColor", colour(a.TitleForeColor())},
            {"TitleAlign", a.TitleAlign()},
            {"TitleAsImage", a.TitleAsImage()},
            {"TitleShape", a.TitleShape()},
            {"TitleStyle", a.TitleStyle()},
            {"TitleBorder", a.TitleBorder()},
            {"TitleLight", a.TitleLight()},
            {"Description", a.Description()},
            {"DescriptionFont", fontJson(a.DescriptionFont())},
            {"DescriptionColor", colour(a.DescriptionColor())},
            {"DescriptionAlign", a.DescriptionAlign()},
            {"AlignHorizontal", a.AlignHorizontal()},
            {"AlignVertical", a.AlignVertical()}};
}

// The single link and the list go under separate keys, Link and Links. An object without further
// links still gets an empty Links array, because the key lists of both sides must agree.
QJsonObject objectJson(const FileObjectDouble &o)
{
    QJsonArray links;
    for (const Link &link : o.links)
        links.append(linkJson(link));
    return {{"ObjType", o.ObjType()}, {"Filled", o.Filled()},       {"Index", o.Index()},
            {"Key", o.Key()},         {"Hor", o.Hor()},             {"Ver", o.Ver()},
            {"Aspect", aspectJson(o.aspect)}, {"FileName", o.fileName}, {"Link", linkJson(o.link)},
            {"Links", links}};
}

QJsonObject pageJson(const Page &p)
{
    QJsonArray objects;
    // The cast is to a reference, so an object of another class throws std::bad_cast here instead
    // of being left out. The pages compared must hold FileObjectDouble objects.
    for (const PageObject &object : p.Objects())
        objects.append(objectJson(dynamic_cast<const FileObjectDouble &>(object)));
    return {{"Key", p.Key()},
            {"Parent", p.Parent()},
            {"Index", p.Index()},
            {"Title", p.Title()},
            {"Child", p.Child()},
            {"Hidden", p.Hidden()},
            {"IsSingle", p.IsSingle()},
            {"Effect", QJsonObject{{"Index", p.Effect().Index()}, {"Time", p.Effect().Time()}}},
            {"Rows", p.Rows()},
            {"Cols", p.Cols()},
            {"Locked", p.Locked()},
            {"Objects", objects}};
}

// Builds the seven style groups, each under its own key. siteJson lifts these keys to the top
// level of the site, so they must not repeat a key used there.
QJsonObject stylesJson(const Site &s)
{
    const MenuButtonStyle &m = s.MenuMain();
    const MenuLevelStyle &l = s.MenuLevel();
    const SubMenuStyle &u = s.MenuSub();
    const LinkStyle &k = s.LinkStyle();
    const ScrollbarStyle &b = s.ScrollBarStyle();
    const TitleBarStyle &t = s.PagesTitle();
    const CustomModel &c = s.Custom();
    return {
        {"MenuMain",
         QJsonObject{{"Custom", m.Custom()},          {"MARGIN", m.MARGIN()},
                     {"BorderWidth", m.BorderWidth()}, {"BorderColor", colour(m.BorderColor())},
                     {"BackColor", colour(m.BackColor())}, {"BackOverColor", colour(m.BackOverColor())},
                     {"SwapColor", m.SwapColor()},    {"FontColor", colour(m.FontColor())},
                     {"FontOverColor", colour(m.FontOverColor())},
                     {"TransparentColor", colour(m.TransparentColor())},
                     {"Font", fontJson(m.Font())},    {"Align", m.Align()},
                     {"FontStyle", m.FontStyle()},    {"AntiAlias", m.AntiAlias()},
                     {"BackAsImage", m.BackAsImage()}, {"Shape", m.Shape()},
                     {"Style", m.Style()},            {"Border", m.Border()},
                     {"Light", m.Light()},            {"OneShape", m.OneShape()},
                     {"Corner", m.Corner()},          {"Gradient", m.Gradient()},
                     {"Height", m.Height()}}},
        {"MenuLevel",
         QJsonObject{{"Custom", l.Custom()}, {"BorderWidth", l.BorderWidth()},
                     {"BorderColor", colour(l.BorderColor())}, {"BackColor", colour(l.BackColor())},
                     {"BackOverColor", colour(l.BackOverColor())}, {"FontColor", colour(l.FontColor())},
                     {"FontOverColor", colour(l.FontOverColor())}, {"Font", fontJson(l.Font())},
                     {"Alpha", l.Alpha()}, {"Width", l.Width()}}},
        {"MenuSub",
         QJsonObject{{"Enabled", u.Enabled()}, {"Custom", u.Custom()}, {"LineWidth", u.LineWidth()},
                     {"LineColor", colour(u.LineColor())}, {"BackColor", colour(u.BackColor())},
                     {"BackOverColor", colour(u.BackOverColor())}, {"FontColor", colour(u.FontColor())},
                     {"FontOverColor", colour(u.FontOverColor())}, {"Font", fontJson(u.Font())},
                     {"Bullet", u.Bullet()}}},
        {"LinkStyle",
         QJsonObject{{"ActiveColor", colour(k.ActiveColor())}, {"VisitedColor", colour(k.VisitedColor())},
                     {"OverColor", colour(k.OverColor())}, {"OverBackColor", colour(k.OverBackColor())},
                     {"Underline", k.Underline()}, {"Icon", k.Icon()}}},
        {"ScrollBarStyle",
         QJsonObject{{"Default", b.Default()}, {"Face", colour(b.Face())}, {"Arrow", colour(b.Arrow())},
                     {"Track", colour(b.Track())}, {"Shadow", colour(b.Shadow())},
                     {"HighLight", colour(b.HighLight())}, {"Light3d", colour(b.Light3d())},
                     {"DarkShadow", colour(b.DarkShadow())}}},
        {"PagesTitle",
         QJsonObject{{"Color", colour(t.Color())}, {"PathColor", colour(t.PathColor())},
                     {"Visible", t.Visible()}, {"PathVisible", t.PathVisible()},
                     {"Font", fontJson(t.Font())}, {"PathFont", fontJson(t.PathFont())}, {"Align", t.Align()}}},
        {"Custom",
         QJsonObject{{"BodyType", c.BodyType()}, {"BodyImage", c.BodyImage()},
                     {"BodyColor", colour(c.BodyColor())}, {"BodyShadow", c.BodyShadow()},
                     {"BodyShadowColor", colour(c.BodyShadowColor())}, {"TopType", c.TopType()},
                     {"TopImage", c.TopImage()}, {"TopColor", colour(c.TopColor())},
                     {"TopFont", fontJson(c.TopFont())}, {"TopFontColor", colour(c.TopFontColor())},
                     {"TopHeight", c.TopHeight()}, {"TopWidth", c.TopWidth()}, {"MenuType", c.MenuType()},
                     {"MenuImage", c.MenuImage()}, {"MenuColor", colour(c.MenuColor())},
                     {"MainType", c.MainType()}, {"MainImage", c.MainImage()},
                     {"MainColor", colour(c.MainColor())}, {"BottomType", c.BottomType()},
                     {"BottomImage", c.BottomImage()}, {"BottomColor", colour(c.BottomColor())},
                     {"BottomFont", fontJson(c.BottomFont())},
                     {"BottomFontColor", colour(c.BottomFontColor())}, {"BottomHeight", c.BottomHeight()}}},
    };
}

QJsonObject specialPagesJson(const Site &s)
{
    const ReservedArea &r = s.PagesLocked();
    const IntroPage &i = s.PageIntro();
    QJsonObject intro{{"Default", i.Default()}, {"Color", colour(i.Color())}, {"FileName", i.FileName()},
                      {"Time", i.Time()},       {"Width", i.Width()},       {"Height", i.Height()},
                      {"Sound", i.Sound()},     {"DoLoop", i.DoLoop()}};
    // The languages are numbered from 0, so the keys run from LangEnabled0 and LangFile0 up to
    // LanguageCount - 1. A change of that constant changes the expected keys, and the script has
    // to follow.
    for (int n = 0; n < IntroPage::LanguageCount; ++n) {
        intro.insert(QStringLiteral("LangEnabled%1").arg(n), i.LangEnabled(n));
        intro.insert(QStringLiteral("LangFile%1").arg(n), i.LangFile(n));
    }
    // The accounts are written out by index, not looped over, so another account would need its
    // own User and Psw keys here.
    return {{"PagesLocked",
             QJsonObject{{"Description", r.Description()}, {"PageToJump", r.PageToJump()},
                         {"Font", fontJson(r.Font())}, {"FontColor", colour(r.FontColor())},
                         {"BackColor", colour(r.BackColor())}, {"BtnFontColor", colour(r.BtnFontColor())},
                         {"BtnBackColor", colour(r.BtnBackColor())}, {"User0", r.User(0)}, {"Psw0", r.Psw(0)},
                         {"User1", r.User(1)}, {"Psw1", r.Psw(1)}}},
            {"PageIntro", intro}};
}

// The home page has its own key and is not part of the Pages array, as in the model.
// FTPPasswordPresent is expected to equal FTPSavePassword: the file has a place for the password
// when the setting is on.
QJsonObject siteJson(const Site &s)
{
    QJsonObject site{{"Title", s.Title()},
                     {"AuthorName", s.AuthorName()},
                     {"AuthorEmail", s.AuthorEmail()},
                     {"Description", s.Description()},
                     {"Keywords", s.Keywords()},
                     {"Note", s.Note()},
                     {"Icon", s.Icon()},
                     {"MenuType", s.MenuType()},
                     {"ModelPath", s.ModelPath()},
                     {"ModelColor", s.ModelColor()},
                     {"ExportFolder", s.ExportFolder()},
                     {"GroupFolder", s.GroupFolder()},
                     {"FTPAddress", s.FTPAddress()},
                     {"FTPLogin", s.FTPLogin()},
                     {"FTPSavePassword", s.FTPSavePassword()},
                     {"FTPPasswordPresent", s.FTPSavePassword()},
                     // The password's place is there, but it stays empty.
                     {"FTPPassword", QString()},
                     {"PageHome", pageJson(s.PageHome())}};
    // The keys of both parts are merged into the site itself. insert replaces a value already
    // under the same key; the MenuType inside Custom does not collide with the site's own MenuType
    // because it stays nested.
    const QJsonObject parts[] = {stylesJson(s), specialPagesJson(s)};
    for (const QJsonObject &part : parts)
        for (auto it = part.begin(); it != part.end(); ++it)
            site.insert(it.key(), it.value());
    QJsonArray pages;
    for (const Page &page : s.Pages())
        pages.append(pageJson(page));
    site.insert(QStringLiteral("Pages"), pages);
    return site;
}

// Every field of expected must be in actual with the same value, and no
// field of actual may be missing from expected.
void expectSameJson(const QJsonValue &actual, const QJsonValue &expected, const std::string &where)
{
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        // QJsonObject returns its keys sorted, so the order in which either side wrote its fields
        // does not matter. This comparison is what catches a field that the reader found and the
        // model's JSON lacks.
        EXPECT_EQ(a.keys(), e.keys()) << where;
        // The loop goes on after differing key lists. A key missing from actual yields an
        // undefined value, which ends up in the last branch and fails there under its own path.
        for (auto it = e.begin(); it != e.end(); ++it)
            expectSameJson(a.value(it.key()), it.value(), where + "." + it.key().toStdString());
    } else if (expected.isArray() && actual.isArray()) {
        const QJsonArray a = actual.toArray();
        const QJsonArray e = expected.toArray();
        // On different sizes the assertion leaves just this call, so the elements are not paired
        // wrongly while the caller carries on with the sibling fields.
        ASSERT_EQ(a.size(), e.size()) << where;
        for (qsizetype i = 0; i < e.size(); ++i)
            expectSameJson(a.at(i), e.at(i), where + "[" + std::to_string(i) + "]");
    } else if (expected.isDouble() && actual.isDouble()) {
        // JSON has a single number type, so numbers are compared as 64-bit integers, whatever form
        // they were written in.
        EXPECT_EQ(actual.toInteger(), expected.toInteger()) << where;
    } else {
        // Strings, booleans and pairs of unlike types arrive here. Comparing them as text gives a
        // readable failure message.
        EXPECT_EQ(actual.toVariant().toString().toStdString(), expected.toVariant().toString().toStdString())
            << where;
        // Text alone is not enough: the string "5" and the number 5 read the same, as do "true"
        // and true, so the types must match as well.
        EXPECT_EQ(actual.type(), expected.type()) << where;
    }
}

// What the outside reader makes of a file: its exit status, its JSON output
// and its complaints.
struct ReaderOutput
{
    // Starts at a value that no test takes for success, until runReader stores the real exit
    // status.
    int exitCode = -1;
    QJsonObject json;
    QString errors;
};

ReaderOutput runReader(const QString &file)
{
    // The data folder is a string literal given by the build and is joined to the script's name at
    // compile time, as QStringLiteral requires. The project file is the script's one argument.
    const ProcessRunner::Outcome python =
        ProcessRunner::run(QStringLiteral("python3"), {QStringLiteral(LUMBRA_TEST_DATA_DIR "/vkd_reader.py"), file});
    ReaderOutput output;
    output.exitCode = python.exitCode;
    // Output that is not a JSON object leaves json empty without an error here, so the tests check
    // exitCode before they look at any field.
    output.json = QJsonDocument::fromJson(python.out).object();
    output.errors = QString::fromUtf8(python.err);
    return output;
}

// Adds nothing to the fixture; the separate class gives these tests a suite name of their own.
class ProjectFileReader : public ProjectFileFixture
{
};

TEST_F(ProjectFileReader, TheOutsideReaderFindsEveryFieldOfAFullSite)
{
    Site site;
    FillFullSite(site);
    const QString file = folder.file(QStringLiteral("sito.vkd"));
    ASSERT_TRUE(site.Save(file));
    const ReaderOutput read = runReader(file);
    // Stops the test with the script's own complaints, as the comparison below would otherwise
    // report differences against an empty object.
    ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
    EXPECT_EQ(read.json.value("trailing").toInteger(), 0) << "the reader ends where the file ends";
    expectSameJson(read.json.value("site"), siteJson(site), "site");
    site.Reset();
}

// A project that keeps the name of a deleted page (the login page's
// registration page) is the layout up to its pages: a reader of the layout
// finds the whole site there and passes over the names after it.
TEST_F(ProjectFileReader, TheOutsideReaderFindsTheSiteBeforeTheNamesOfDeletedPages)
{
    Site site;
    FillFullSite(site);
    // The site must still refer to pg099, since a save drops the names that nothing in the project
    // uses. Without this step no names would follow the pages.
    site.PagesLocked().setPageToJump(QStringLiteral("pg099"));
    site.KeepDeletedPageNames({{QStringLiteral("pg099"), QStringLiteral("Listino")}});
    const QString file = folder.file(QStringLiteral("sito.vkd"));
    ASSERT_TRUE(site.Save(file));
    const ReaderOutput read = runReader(file);
    ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
    // Proves that the names really were written behind the pages. Without it the test could pass
    // on a file that has no such record, and would repeat the test above.
    EXPECT_GT(read.json.value("trailing").toInteger(), 0);
    expectSameJson(read.json.value("site"), siteJson(site), "site");
    site.Reset();
}

// Covers the other extreme from the full site: fields left as the constructor sets them, empty
// strings among them, and an empty Pages array.
TEST_F(ProjectFileReader, TheOutsideReaderFindsANewSitesDefaults)
{
    Site site;
    const QString file = folder.file(QStringLiteral("nuovo.vkd"));
    ASSERT_TRUE(site.Save(file));
    const ReaderOutput read = runReader(file);
    ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
    EXPECT_EQ(read.json.value("trailing").toInteger(), 0);
    expectSameJson(read.json.value("site"), siteJson(site), "site");
}

} // namespace
