/*
 * Builds project files of an older layout field by field and checks what Site::Load makes of them.
 * The writer puts down no field names, so the order of its calls is the layout: a call left out or
 * moved shifts all that is read after it. previousLayoutProject makes a full sample that two tests
 * share, one for the values loaded and one for the save and its backup; the last test writes a
 * file of its own, which must fail to load.
 */
#include "AppFolders.h"
#include "ColorValues.h"
#include "MemoryCredentialStore.h"
#include "ProjectFile.h"
#include "PageObjectDouble.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

// Project files of the previous layout are only read, never written: this
// small writer makes them from that layout's description.

namespace {

class PreviousLayoutWriter
{
public:
    // These ten bytes open the file; the constructor writes them, so that no field can come before
    // them.
    PreviousLayoutWriter() { out.writeBytes(QByteArray::fromHex("0000C0400F03020B0708")); }

    void text(const QString &value) { PutString(out, value); }
    void int16(qint16 value) { out.writeInt16(value); }
    void int32(qint32 value) { out.writeInt32(value); }
    void font(const QString &name, qint16 size, bool bold, bool italic)
    {
        text(name);
        int16(size);
        out.writeBool16(bold);
        out.writeBool16(italic);
    }

    // The menu-level record: the shared fields, a dropped string, Alpha.
    void menuLevel()
    {
        int16(-1);             // Custom
        int16(3);              // BorderWidth
        int32(0x111111);       // BorderColor
        int32(0x222222);       // BackColor
        int32(0x333333);       // BackOverColor
        int32(0x444444);       // FontColor
        int32(0x555555);       // FontOverColor
        font("Verdana", 9, true, false);
        // The reader has to step over this string to reach Alpha, which the load test expects to
        // be 70.
        text("gone");
        int16(70); // Alpha
    }

    // The custom model: no TopWidth, and a font and a number it dropped
    // before the footer fields.
    void custom()
    {
        int16(1);
        text("/old/corpo.jpg");
        int32(0x010101);
        int16(-1);
        int32(0x020202);
        int16(1);
        text("/old/testa.jpg");
        int32(0x030303);
        font("Impact", 18, false, true);
        int32(0x040404);
        int16(90); // TopHeight
        int16(1);
        text("/old/menu.jpg");
        int32(0x050505);
        int16(1);
        text("/old/main.jpg");
        int32(0x060606);
        // If the reader did not step over this font and the number after it, it would take their
        // bytes for the footer's, and BottomImage would not come out as /old/piede.jpg.
        font("Dropped", 8, false, false);
        int32(12345);
        int16(1);
        text("/old/piede.jpg");
        int32(0x070707);
        font("Tahoma", 9, true, false);
        int32(0x080808);
        int16(25); // BottomHeight
    }

    // A page: Key, Parent, Index, Title, Child, effect Index and Time, a
    // dropped number, Hidden, Rows, Cols, then its objects.
    void page(const QString &key, const QString &parent, qint16 index, const QString &title, bool child,
              bool hidden, qint16 objects)
    {
        text(key);
        text(parent);
        int16(index);
        text(title);
        out.writeBool16(child);
        int16(2); // effect Index
        int16(5); // effect Time
        int16(77);
        out.writeBool16(hidden);
        int16(3); // Rows
        int16(2); // Cols
        // Only the count is written here: the caller must write exactly this many objects next, or
        // the reader takes what follows for something else.
        int16(objects);
    }

    // One object of the test double: kind, head with the box alignments,
    // the box style's shorter record, then the double's own fields.
    void object(qint32 kind, const QString &key, const QString &fileName)
    {
        int32(kind);
        out.writeBool16(true);
        int16(4); // Index
        text(key);
        int16(2); // AlignHorizontal
        int16(1); // AlignVertical
        int16(2); // Hor
        int16(1); // Ver
        // With this flag at 0 the colour after it is still written but does not count: the load
        // test expects NoColor and not 0x123456.
        int16(0); // no back colour
        int32(0x123456);
        int32(0x654321); // BorderColor
        int16(1);        // BorderWidth
        text("Vecchio titolo");
        font("Arial", 10, false, false);
        int16(-1); // a title back colour
        int32(0x0000FF);
        int32(0x00FF00);
        int16(4); // TitleAlign: 4 gives 1
        text(fileName);
        Link().PutInFile(out);
        int16(0); // no links
    }

    ByteWriter out;
};

// The sample of the load and save tests, whose expected values are the ones written here. Each
// call gives the same bytes, which lets the save test make the old file again and compare the
// backup with it.
QByteArray previousLayoutProject()
{
    PreviousLayoutWriter w;
    for (const char *field : {"Sito vecchio", "Autore", "a@b.it", "Descr", "parole", "Nota", "/old/icona.ico"})
        w.text(field);
    w.int32(1); // MenuType
    w.text("Classico");
    w.text("/old/export");
    w.menuLevel();
    w.custom();
    for (qint32 c : {0x0A0A0A, 0x0B0B0B, 0x0C0C0C, 0x0D0D0D})
        w.int32(c);
    w.int16(0);  // no hover background: the colour read is dropped
    w.int16(-1); // Underline
    w.text("ftp.vecchio.it");
    w.text("vecchio");
    w.int16(-1); // keep the password
    w.text("in-chiaro");
    w.text("ignored");
    // The home page comes before the count of the other pages, and under the key index, which
    // loading changes to home.
    w.page("index", "", 0, "Casa", true, false, 1);
    w.object(ObjKind::Image, "1_01", "/old/foto.jpg");
    // The number of pages that follow, which must match the calls below.
    w.int16(3);
    w.page("lv1", "Menu", 1, "Livello", false, false, 0);
    w.page("pg2", "lv1", 2, "Pagina", true, true, 0);
    // Its parent is the home page's old key, so loading must change it to home as well, or the
    // page would hang under a key that no page has any more.
    w.page("pg3", "index", 3, "Figlia di casa", true, false, 0);
    return w.out.take();
}

class PreviousLayout : public ProjectFileFixture
{
};

TEST_F(PreviousLayout, LoadsWithTheNewKeysAndLeavesTheNewFieldsAtTheirDefaults)
{
    const QString file = folder.write(QStringLiteral("vecchio.vkd"), previousLayoutProject());
    Site site;
    ASSERT_TRUE(site.Load(file));

    EXPECT_EQ(site.Title(), "Sito vecchio");
    EXPECT_EQ(site.Icon(), "/old/icona.ico");
    EXPECT_EQ(site.MenuType(), 1);
    EXPECT_EQ(site.ModelPath(), "Classico");
    EXPECT_EQ(site.ExportFolder(), "/old/export");
    EXPECT_TRUE(site.ModelColor().isEmpty());
    EXPECT_EQ(site.GroupFolder(), QDir::homePath() + "/MioLavoro");

    EXPECT_EQ(site.MenuLevel().Alpha(), 70);
    EXPECT_EQ(site.MenuLevel().Width(), 120) << "the previous layout has no width";
    EXPECT_EQ(site.Custom().TopHeight(), 90);
    EXPECT_EQ(site.Custom().TopWidth(), 776);
    EXPECT_EQ(site.Custom().BottomImage(), "/old/piede.jpg");
    EXPECT_EQ(site.LinkStyle().ActiveColor(), 0x0A0A0Au);
    EXPECT_EQ(site.LinkStyle().OverBackColor(), NoColor);
    EXPECT_TRUE(site.LinkStyle().Icon().isEmpty());
    // Fields the old layout lacks are compared with a new Site rather than with fixed values, so
    // that a changed default needs no change here.
    const Site fresh;
    EXPECT_EQ(site.MenuMain().Height(), fresh.MenuMain().Height());
    EXPECT_EQ(site.MenuSub().Enabled(), fresh.MenuSub().Enabled());
    EXPECT_EQ(site.PagesTitle().Align(), fresh.PagesTitle().Align());
    EXPECT_EQ(site.PagesLocked().User(0), fresh.PagesLocked().User(0));
    EXPECT_EQ(site.PageIntro().Default(), fresh.PageIntro().Default());

    EXPECT_EQ(site.FTPAddress(), "ftp.vecchio.it");
    EXPECT_TRUE(site.FTPSavePassword());
    EXPECT_EQ(site.FTPPassword(), "in-chiaro") << "an older file's password is used";

    const Page &home = site.PageHome();
    EXPECT_EQ(home.Key(), "home");
    EXPECT_EQ(home.Title(), "Casa");
    EXPECT_EQ(home.Effect().Index(), 2);
    EXPECT_EQ(home.Effect().Time(), 5);
    EXPECT_EQ(home.Rows(), 3);
    ASSERT_EQ(home.Objects().Count(), 1);
    // Items count from 1. The cast to a reference throws if the object loaded is of another class,
    // so the test fails here and reads no wrong fields.
    auto &picture = dynamic_cast<FileObjectDouble &>(home.Objects().Item(1));
    EXPECT_EQ(picture.Page(), &home);
    EXPECT_EQ(picture.fileName, "/old/foto.jpg");
    EXPECT_EQ(picture.aspect.AlignHorizontal(), 2);
    EXPECT_EQ(picture.aspect.BackColor(), NoColor);
    EXPECT_EQ(picture.aspect.TitleAlign(), 1);

    ASSERT_EQ(site.Pages().Count(), 3);
    EXPECT_EQ(site.Pages().Item(1).Parent(), "menu");
    EXPECT_EQ(site.Pages().Item(2).Parent(), "lv1");
    EXPECT_TRUE(site.Pages().Item(2).Hidden());
    EXPECT_EQ(site.Pages().Item(3).Parent(), "home");
    for (const Page &page : site.Pages()) {
        EXPECT_FALSE(page.IsSingle());
        EXPECT_FALSE(page.Locked());
        EXPECT_EQ(page.Site(), &site);
    }
    site.Reset();
}

// Goes the whole way round: the old file is loaded, saved over itself in the current layout, and
// then both it and its backup are loaded again.
TEST_F(PreviousLayout, AnOlderFilesPasswordMovesToTheKeyringAndOutOfTheBackupAtTheNextSave)
{
    const QString file = folder.write(QStringLiteral("vecchio.vkd"), previousLayoutProject());
    Site site;
    ASSERT_TRUE(site.Load(file));
    ASSERT_TRUE(site.Save(file));
    EXPECT_FALSE(folder.read(file).contains("in-chiaro"));
    EXPECT_TRUE(folder.read(file).startsWith(ProjectFile::CurrentHeader()));
    EXPECT_EQ(keyring.secrets().value(ProjectFile::PasswordKey("vecchio", "ftp.vecchio.it")), "in-chiaro");
    // The old file is the backup, without the password the save moved.
    ByteWriter password, none;
    PutString(password, QStringLiteral("in-chiaro"));
    PutString(none, QString());
    // The backup expected is the sample with the encoded password replaced by an encoded empty
    // string. Writing both with PutString takes in whatever it puts down besides the characters,
    // and the equality shows that no other byte of the old file changed.
    EXPECT_EQ(folder.read(folder.file("vecchio.vkb")), previousLayoutProject().replace(password.bytes(), none.bytes()));
    site.Reset();

    // Neither file holds the password now, so the one found must come from the keyring, for the
    // backup too.
    for (const QString &opened : {file, folder.file("vecchio.vkb")}) {
        Site again;
        ASSERT_TRUE(again.Load(opened)) << opened.toStdString();
        EXPECT_EQ(again.Title(), "Sito vecchio");
        EXPECT_EQ(again.FTPPassword(), "in-chiaro") << opened.toStdString();
        again.Reset();
    }
}

TEST_F(PreviousLayout, KindsWithoutAnOldRecordAreALoadError)
{
    // The kind is registered, so that the load does not fail merely because no object of it can be
    // made.
    RegisterPageObjectKind(ObjKind::HTML, [] { return std::make_unique<PageObjectDouble>(ObjKind::HTML); });
    PreviousLayoutWriter w;
    for (int field = 0; field < 7; ++field)
        w.text("");
    w.int32(0);
    w.text("");
    w.text("");
    w.menuLevel();
    w.custom();
    for (int field = 0; field < 4; ++field)
        w.int32(0);
    w.int16(0);
    w.int16(0);
    w.text("");
    w.text("");
    w.int16(0);
    w.text("");
    w.page("index", "", 0, "Casa", true, false, 1);
    w.int32(ObjKind::HTML);
    // Bytes follow the kind, so that the file does not simply end there.
    w.out.writeBytes(QByteArray(64, '\0'));
    const QString file = folder.write(QStringLiteral("html.vkd"), w.out.take());
    Site site;
    EXPECT_FALSE(site.Load(file));
    site.Reset();
}

} // namespace
