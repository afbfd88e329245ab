/*
 * Pins the exact text of desktop entries: how an argument of an Exec line is quoted, and how a
 * whole entry is escaped when written and unescaped when read. Quoting and string escaping are two
 * layers, so the first test checks quoteArgument() alone, while the second goes through both on
 * the way to the disk and back. The expected strings are C++ literals, which add a further layer
 * of backslashes.
 */
#include "DesktopEntry.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, CommandLinesQuoteWhatTheRulesReserve)
{
    const struct
    {
        const char *argument;
        const char *quoted; // as the Exec value means it, before string escaping
    } cases[] = {
        {"/opt/Lumbra/lumbra", "/opt/Lumbra/lumbra"},
        {"/Uninst:/opt/Lumbra", "/Uninst:/opt/Lumbra"},
        {"/home/anna/I miei programmi/lumbra", "\"/home/anna/I miei programmi/lumbra\""},
        {"/opt/$HOME/`id`/lumbra", "\"/opt/\\$HOME/\\`id\\`/lumbra\""},
        {"/opt/\"x\"/lumbra", "\"/opt/\\\"x\\\"/lumbra\""},
        {"/opt/a\\b", "\"/opt/a\\\\b\""},
        {"/opt/100%/lumbra", "/opt/100%%/lumbra"},
        {"/opt/a;b|c&d", "\"/opt/a;b|c&d\""},
        {"", "\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntry::quoteArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted)) << c.argument;
}

TEST(DesktopEntry, ALineBreakInAPathCannotAddAKey)
{
    TestFolder folder;
    DesktopEntry entry;
    entry.set(QStringLiteral("Type"), QStringLiteral("Application"));
    // The line break puts the argument in quotes and is then written as a backslash and an n, so
    // the rest of the path stays inside the one Exec line.
    entry.setCommand(QStringLiteral("/opt/x\nExec=/bin/evil/lumbra"), {}, QStringLiteral("%f"));
    entry.set(QStringLiteral("Path"), QStringLiteral(" /opt/x\\y"));
    EXPECT_EQ(entry.text(), QStringLiteral("[Desktop Entry]\nType=Application\n"
                                           "Exec=\"/opt/x\\nExec=/bin/evil/lumbra\" %f\n"
                                           "Path=\\s/opt/x\\\\y\n"));
    const QString path = folder.file(QStringLiteral("x.desktop"));
    ASSERT_EQ(entry.write(path), 0);
    EXPECT_EQ(DesktopEntry::readValue(path, QStringLiteral("Exec")),
              QStringLiteral("\"/opt/x\nExec=/bin/evil/lumbra\" %f"));
    EXPECT_EQ(DesktopEntry::readValue(path, QStringLiteral("Path")), QStringLiteral(" /opt/x\\y"));
}

} // namespace
