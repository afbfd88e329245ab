/*
 * Builds the splash window with a version text, checks its size, frameless style and the label's
 * text and place, then saves a picture of it for viewing.
 */
#include "SplashWindow.h"

#include "AppFolders.h"
#include "QStringPrinter.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(SplashWindow, ShowsTheVersionOnItsPicture)
{
    SplashWindow splash(QStringLiteral("1.2.3"));
    EXPECT_EQ(splash.size(), QSize(471, 296));
    EXPECT_EQ(splash.versionLabel().text(), QStringLiteral("Version: 1.2.3"));
    EXPECT_EQ(splash.versionLabel().pos(), QPoint(12, 232));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    splash.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-splash.png"));
}
