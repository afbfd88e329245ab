/*
 * Exercises an in-memory registry tree, its text form, its store on disk and the reading of a Wine
 * user hive. The tree tests stay in memory, and the file tests pass text through serialize and
 * parse. The store tests hand their changes to edit as functions, then read the file back to see
 * what was really saved. The Wine tests place a user.reg in a temporary folder that stands for a
 * prefix. Some tests depend on environment variables of the process, so the folders they expect
 * follow from the values set when they run.
 */
#include "AppError.h"
#include "RegistryFile.h"
#include "RegistryStore.h"
#include "TestEnvironment.h"
#include "WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

const QString PositionKey = QStringLiteral("Software\\Tarsk\\Vudezuvoza\\1.x\\Position");

// Writes beyond a size limit fail (EFBIG) for as long as it lives: a disk
// that fills up under the writer, for any user, root included.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default;
    // once ignored, the write itself returns the error.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // may raise the soft one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, so the low limit is never in
    // force with the default signal action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

TEST(RegistryTree, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    RegistryTree tree;
    tree.writeInteger(PositionKey, "Left", 10);
    // The leading backslash and the other case still lead to the same key, so this replaces 10
    // with 20 instead of adding a second value.
    tree.writeInteger("\\SOFTWARE\\tarsk\\VUDEZUVOZA\\1.X\\position", "LEFT", 20);
    tree.writeString("software\\Tarsk\\Other", "", "default");

    EXPECT_TRUE(tree.hasKey("SOFTWARE\\TARSK"));
    EXPECT_EQ(tree.readInteger(PositionKey, "left"), 20u);
    EXPECT_EQ(tree.valueNames(PositionKey), QStringList{"Left"}) << "one value, under its first name";
    // "Other" was created last but is listed first: sub-keys do not come in the order of their
    // creation, as values do.
    EXPECT_EQ(tree.subKeyNames("Software\\Tarsk"), (QStringList{"Other", "Vudezuvoza"}));
    EXPECT_EQ(tree.readString("Software\\Tarsk\\Other", ""), "default");
    // Parents that were never written themselves are listed too, each before its sub-keys; the
    // root has no entry.
    EXPECT_EQ(tree.keyPaths(),
              (QStringList{"Software", "Software\\Tarsk", "Software\\Tarsk\\Other", "Software\\Tarsk\\Vudezuvoza",
                           "Software\\Tarsk\\Vudezuvoza\\1.x", PositionKey}));
}

TEST(RegistryTree, ValuesKeepTheirOrderAndMissingOnesReadAsNothing)
{
    RegistryTree tree;
    tree.writeString("K", "File 1", "b");
    tree.writeString("K", "File 0", "a");
    // Rewriting a value changes "b" to "c" in place: it keeps its first spelling and its position
    // ahead of "File 0".
    tree.writeString("K", "file 1", "c");
    EXPECT_EQ(tree.valueNames("K"), (QStringList{"File 1", "File 0"}));
    EXPECT_EQ(tree.readString("K", "File 1"), "c");
    EXPECT_EQ(tree.readString("K", "File 2"), std::nullopt);
    EXPECT_EQ(tree.readString("Missing", "File 0"), std::nullopt);
    EXPECT_TRUE(tree.valueNames("Missing").isEmpty());

    EXPECT_TRUE(tree.removeValue("k", "FILE 1"));
    EXPECT_FALSE(tree.removeValue("k", "FILE 1"));
    EXPECT_EQ(tree.valueNames("K"), QStringList{"File 0"});
}

TEST(RegistryTree, AValueOfAnotherTypeIsATypeMismatch)
{
    RegistryTree tree;
    tree.writeString(PositionKey, "Left", "ten");
    tree.writeInteger(PositionKey, "Top", 5);
    // The error is caught by hand because EXPECT_THROW would check its type but not its number.
    try {
        (void)tree.readInteger(PositionKey, "Left");
        FAIL() << "a text read as an integer";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::TypeMismatch);
    }
    // The mismatch counts in the other direction as well: an integer is not turned into text.
    EXPECT_THROW((void)tree.readString(PositionKey, "Top"), AppError);
}

TEST(RegistryTree, RemovingAKeyTakesItsSubKeys)
{
    RegistryTree tree;
    tree.writeInteger(PositionKey, "Left", 1);
    tree.createKey("Software\\Tarsk\\Empty");
    // Removing a key in the middle of the path takes "1.x" and "Position" below it, while the
    // sibling "Empty" stays although it holds no values.
    EXPECT_TRUE(tree.removeKey("software\\tarsk\\vudezuvoza"));
    EXPECT_FALSE(tree.hasKey(PositionKey));
    EXPECT_TRUE(tree.hasKey("Software\\Tarsk\\Empty"));
    EXPECT_FALSE(tree.removeKey("Software\\Tarsk\\Vudezuvoza"));
    // The empty path names the root, so this clears the whole tree.
    EXPECT_TRUE(tree.removeKey(""));
    EXPECT_TRUE(tree.isEmpty());
}

TEST(RegistryFile, EveryTextRoundTripsThroughPlainAscii)
{
    // Each text carries something the format must escape or keep apart: quotes, brackets, control
    // characters, characters beyond ASCII and a surrogate pair. Digits and letters that follow an
    // escaped character, as in "\x01" and then "7", check that the escape ends where it should.
    // The literals are split there because a C++ hex escape would otherwise swallow the next
    // digit.
    const QString texts[] = {
        "",
        "C:\\Mail\\Inbox.dbx",
        "/home/anna/Posta/\"quoted\" [x] \\]",
        QStringLiteral("tab\there\nnew line\r\x1b esc \x01" "7 octal next"),
        QStringLiteral("caf\u00e9 \u00b5m \u20ac 1a: \u00e91a"),
        QStringLiteral("\U0001F600 beyond the basic plane"),
        QStringLiteral("del \x7f" "f"),
    };
    RegistryTree tree;
    int index = 0;
    for (const QString &text : texts) {
        // The names need escaping as much as the texts do: this one holds a quote and a backslash,
        // and the key below holds the "]" that closes a key line.
        tree.writeString(PositionKey, QStringLiteral("Text %1 \"\\").arg(index), text);
        tree.setValue(QStringLiteral("Key ] with \\\\ %1").arg(index), text, RegistryValue::expandString(text));
        ++index;
    }
    tree.writeInteger(PositionKey, "Max", 0xFFFFFFFF);
    tree.writeInteger(PositionKey, "Zero", 0);
    tree.writeString(PositionKey, "", "the default value");
    tree.createKey("Software\\Empty key");

    const QByteArray text = RegistryFile::serialize(tree, "title");
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second. DEL, 127, must be escaped as well.
    for (const char c : text)
        ASSERT_TRUE(c > 0 && c < 127) << "byte " << int(c);
    EXPECT_TRUE(text.contains("\"Max\"=dword:ffffffff\n"));
    EXPECT_TRUE(text.contains("@=\"the default value\"\n"));
    EXPECT_TRUE(text.contains("[Software\\\\Tarsk\\\\Vudezuvoza\\\\1.x\\\\Position]\n"));
    EXPECT_EQ(RegistryFile::parse(text), tree);
}

TEST(RegistryFile, ADamagedLineLosesOnlyItself)
{
    // The quote that never closes, the number of ten digits where a dword has at most eight, and
    // the bare word each drop out alone, so "After" is still read, as 0x0a = 10.
    const QByteArray text = "[K]\n"
                            "\"Good\"=\"yes\"\n"
                            "\"Open=\"no closing quote\n"
                            "\"Number\"=dword:1234567890\n"
                            "garbage\n"
                            "\"After\"=dword:0000000a\n"
                            "[Unclosed\n"
                            "\"Lost\"=\"no key\"\n";
    const RegistryTree tree = RegistryFile::parse(text);
    // "Lost" is absent because a key line without its "]" also ends the key before it; its values
    // do not fall back to "K".
    EXPECT_EQ(tree.valueNames("K"), (QStringList{"Good", "After"}));
    EXPECT_EQ(tree.readInteger("K", "After"), 10u);
}

TEST(RegistryStore, RootsLiveInThePrivateConfigFolder)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Lumbra/registry";
    EXPECT_EQ(RegistryStore::folder(), folder);
    EXPECT_EQ(RegistryStore(RegistryRoot::CurrentUser).filePath(), folder + "/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(RegistryStore(RegistryRoot::LocalMachine).filePath(), folder + "/HKEY_LOCAL_MACHINE.reg");
    EXPECT_EQ(RegistryStore(RegistryRoot::ClassesRoot).filePath(), folder + "/HKEY_CLASSES_ROOT.reg");

    RegistryStore store(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(store.edit([](RegistryTree &tree) { tree.writeString(".vkd", "", "Lumbra.Project"); }));
    // The mask leaves only the listed bits, so 0 means that none of them is set.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_EQ(QFileInfo(store.filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // A new store object has to take the value from the file, and it finds ".vkd" under another
    // case.
    EXPECT_EQ(RegistryStore(RegistryRoot::ClassesRoot).read().readString(".VKD", ""), "Lumbra.Project");
}

TEST(RegistryStore, EachEditStartsFromWhatTheFileHoldsNow)
{
    TestFolder dir;
    // Two stores on one path play two programs that share the file.
    RegistryStore first(dir.file("HKCU.reg"));
    RegistryStore second(dir.file("HKCU.reg"));
    EXPECT_TRUE(first.read().isEmpty()) << "no file yet";

    ASSERT_TRUE(first.edit([](RegistryTree &tree) { tree.writeInteger(PositionKey, "Left", 10); }));
    ASSERT_TRUE(second.edit([](RegistryTree &tree) { tree.writeString("Software\\Other", "Name", "x"); }));
    // Had this edit started from the tree the first store last wrote, saving it would have dropped
    // "Software\Other".
    ASSERT_TRUE(first.edit([](RegistryTree &tree) { tree.writeInteger(PositionKey, "Top", 20); }));

    const RegistryTree now = second.read();
    EXPECT_EQ(now.readInteger(PositionKey, "Left"), 10u);
    EXPECT_EQ(now.readInteger(PositionKey, "Top"), 20u);
    EXPECT_EQ(now.readString("Software\\Other", "Name"), "x") << "the other program's change is kept";
    EXPECT_FALSE(QFile::exists(dir.file("HKCU.reg.lock")));
}

TEST(RegistryStore, AFailedWriteKeepsTheOldFile)
{
    TestFolder dir;
    RegistryStore store(dir.file("HKCU.reg"));
    ASSERT_TRUE(store.edit([](RegistryTree &tree) { tree.writeString(PositionKey, "Name", "old"); }));
    const QByteArray before = dir.read("HKCU.reg");
    {
        // The limit leaves 100 bytes above the old size, so the old content would fit but the 4096
        // characters of the new text cannot. The block ends the limit before the checks.
        FileSizeLimit limit(before.size() + 100);
        EXPECT_FALSE(store.edit([](RegistryTree &tree) { tree.writeString(PositionKey, "Name", QString(4096, 'n')); }));
    }
    EXPECT_EQ(dir.read("HKCU.reg"), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"HKCU.reg"}) << "no partial file is left";
    EXPECT_EQ(store.read().readString(PositionKey, "Name"), "old");
}

TEST(RegistryStore, AFileThatCannotBeReadIsNeverOverwritten)
{
    TestFolder dir;
    // Unlike a file without read permission, a folder cannot be read as a file even by root, so
    // the test holds for any user.
    QDir().mkpath(dir.file("HKCU.reg"));  // a folder where the file should be
    RegistryStore store(dir.file("HKCU.reg"));
    EXPECT_TRUE(store.read().isEmpty());
    // Reading gives an empty tree here, but an edit must not take that for an empty file and save
    // over it: it returns false.
    EXPECT_FALSE(store.edit([](RegistryTree &tree) { tree.writeInteger("K", "V", 1); }));
    EXPECT_TRUE(QFileInfo(dir.file("HKCU.reg")).isDir());
}

TEST(RegistryStore, AnExceptionInTheChangeLeavesTheFileAlone)
{
    TestFolder dir;
    RegistryStore store(dir.file("HKCU.reg"));
    ASSERT_TRUE(store.edit([](RegistryTree &tree) { tree.writeInteger("K", "V", 1); }));
    // The value is set to 2 before the throw, so reading 1 afterwards proves that the half-made
    // change was not saved.
    EXPECT_THROW((void)store.edit([](RegistryTree &tree) {
                     tree.writeInteger("K", "V", 2);
                     throw AppError(AppError::InvalidCall);
                 }),
                 AppError);
    EXPECT_EQ(store.read().readInteger("K", "V"), 1u);
    EXPECT_TRUE(store.edit([](RegistryTree &tree) { tree.writeInteger("K", "V", 3); })) << "the lock was released";
}

// What Wine writes for a user whose mail program kept two identities.
TEST(WineRegistry, ReadsTheUserHiveOfAPrefix)
{
    TestFolder prefix;
    // The text keeps what the reader has to pass over: the title line, ";;" and "#" lines, and the
    // number after each key's "]". "\xe8" is written here as an escape of four characters, not as
    // one byte.
    prefix.write("user.reg",
                 "WINE REGISTRY Version 2\n"
                 ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                 "\n"
                 "#arch=win32\n"
                 "\n"
                 "[Identities] 1700000000\n"
                 "#time=1da0b5f2c3d4e5f\n"
                 "\"Default User ID\"=\"{1A2B}\"\n"
                 "\n"
                 "[Identities\\\\{1A2B}] 1700000001\n"
                 "#time=1da0b5f2c3d4e60\n"
                 "\"Username\"=\"Main Identity \\xe8\"\n"
                 "\"Flags\"=dword:00000003\n"
                 "\n"
                 "[Identities\\\\{1A2B}\\\\Software\\\\Microsoft\\\\Outlook Express\\\\5.0] 1700000002\n"
                 "\"Store Root\"=str(2):\"%UserProfile%\\\\Local Settings\\\\Outlook Express\"\n"
                 "\"Packed\"=hex(2):25,00,41,00,\\\n"
                 "  25,00,00,00\n"
                 "\"Binary\"=hex:01,02,\\\n"
                 "  03\n"
                 "\n"
                 "[Identities\\\\{3C4D}] 1700000003\n"
                 "\"Username\"=\"Second\"\n");

    const std::optional<RegistryTree> hive = WineRegistry::currentUser(prefix.path());
    // ASSERT stops the test here, since the lines below dereference the hive.
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->subKeyNames("Identities"), (QStringList{"{1A2B}", "{3C4D}"}));
    EXPECT_EQ(hive->readString("identities\\{1a2b}", "USERNAME"), QStringLiteral("Main Identity \u00e8"));
    EXPECT_EQ(hive->readInteger("Identities\\{1A2B}", "Flags"), 3u);
    const QString store = "Identities\\{1A2B}\\Software\\Microsoft\\Outlook Express\\5.0";
    EXPECT_EQ(hive->value(store, "Store Root"),
              RegistryValue::expandString("%UserProfile%\\Local Settings\\Outlook Express"));
    // The bytes are UTF-16, low byte first, joined across the continued line: 25,00 is "%", 41,00
    // is "A", 25,00 is "%", and 00,00 ends the text. The result equals a value written as str(2).
    EXPECT_EQ(hive->value(store, "Packed"), RegistryValue::expandString("%A%"));
    // A type without its own reader is kept as its text, with the continuation and its indent
    // removed. Reading it as a string throws instead of giving nothing.
    EXPECT_EQ(hive->value(store, "Binary"), RegistryValue::other("hex:01,02,03"));
    EXPECT_THROW((void)hive->readString(store, "Binary"), AppError);
}

TEST(WineRegistry, APrefixWithoutAUserHiveGivesNothing)
{
    TestFolder prefix;
    EXPECT_FALSE(WineRegistry::currentUser(prefix.path()));
    // A folder under the hive's name exists but cannot be read as a file; the result is the same
    // as for a missing one.
    QDir().mkpath(prefix.file("user.reg"));
    EXPECT_FALSE(WineRegistry::currentUser(prefix.path()));
}

TEST(WineRegistry, ThePrefixComesFromWineprefixOrTheHomeFolder)
{
    const QByteArray saved = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", "/srv/wine/anna");
    EXPECT_EQ(WineRegistry::prefixFolder(), "/srv/wine/anna");
    // A relative prefix is passed over, and the folder in the home is used as if the variable were
    // unset.
    qputenv("WINEPREFIX", "relative/prefix");
    EXPECT_EQ(WineRegistry::prefixFolder(), QDir::homePath() + "/.wine");
    qunsetenv("WINEPREFIX");
    EXPECT_EQ(WineRegistry::prefixFolder(), QDir::homePath() + "/.wine");
    // A null array means the variable was not set before, so it stays unset.
    if (!saved.isNull())
        qputenv("WINEPREFIX", saved);
}
