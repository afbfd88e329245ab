/*
 * Pins down which page and object keys are accepted, and that loaded pages and objects breaking
 * the rules are refused with an AppError. The key checks return a bool, while the load checks
 * throw.
 */
#include "AppError.h"
#include "PageObjectDouble.h"
#include "SiteValidation.h"
#include "Page.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteValidation, PageKeyForms)
{
    for (const char *key : {"home", "pg001", "lv123", "pg1", "pg0001"})
        EXPECT_TRUE(IsValidPageKey(key)) << key;
    // The trailing newline and the non-ASCII digits catch a pattern that is loosely anchored or
    // takes any Unicode digit.
    for (const char *key : {"", "menu", "index", "Home", "PG001", "pg", "lv", "pg00a", "pg001.html", "../pg001",
                            "pg001/x", "xx001", " pg001", "pg001\n", "pg١٢٣"})
        EXPECT_FALSE(IsValidPageKey(QString::fromUtf8(key))) << key;
}

TEST(SiteValidation, ObjectKeyForms)
{
    for (const char *key : {"0_01", "8_99", "4_123"})
        EXPECT_TRUE(IsValidObjectKey(key)) << key;
    for (const char *key : {"", "9_01", "0_1", "00_01", "0-01", "_01", "0_", "0_01/..", "a_01", "0_01 "})
        EXPECT_FALSE(IsValidObjectKey(key)) << key;
}

// Turns the outcome into a number, 0 meaning accepted; an exception other than AppError passes
// through and fails the test.
int loadErrorOf(const Page &page)
{
    try {
        ValidateLoadedPage(page);
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

TEST(SiteValidation, LoadedPageNeedsAKeyAndAGrid)
{
    Page page;
    page.setKey("pg001");
    EXPECT_EQ(loadErrorOf(page), 0);
    page.setRows(0);
    EXPECT_EQ(loadErrorOf(page), 10000);
    // Each bad value is put right before the next is set, so every 10000 has a single cause.
    page.setRows(1);
    page.setCols(-2);
    EXPECT_EQ(loadErrorOf(page), 10000);
    page.setCols(1);
    page.setKey("../etc/passwd");
    EXPECT_EQ(loadErrorOf(page), 10000);
}

TEST(SiteValidation, LoadedObjectNeedsAKey)
{
    PageObjectDouble object(ObjKind::Image);
    object.setKey("1_01");
    EXPECT_NO_THROW(ValidateLoadedObject(object));
    object.setKey("1_01.html");
    EXPECT_THROW(ValidateLoadedObject(object), AppError);
}

} // namespace
