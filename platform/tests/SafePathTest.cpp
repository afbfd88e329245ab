/*
 * Checks that a relative name is joined below a root, and that a name which is refused gives an
 * empty string.
 */
#include "SafePath.h"

#include <gtest/gtest.h>

TEST(SafePath, JoinsOnlyPlainRelativeNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"home.html", "/out/home.html"},
        {"images/logo.gif", "/out/images/logo.gif"},
        {"../x", ""},
        {"images/../../x", ""},
        {"/etc/passwd", ""},
        {"a//b", ""},
        {"a\\..\\b", ""},
        {".", ""},
        {"", ""},
    };
    for (auto [relative, expected] : cases)
        EXPECT_EQ(SafePath::joinUnder("/out", relative), QString(expected)) << relative;
    EXPECT_EQ(SafePath::joinUnder("/out/", "a"), "/out/a");
    // The null is added as a QChar because a C string would end at it.
    EXPECT_TRUE(SafePath::joinUnder("/out", QString("a") + QChar(0) + "b").isEmpty());
}
