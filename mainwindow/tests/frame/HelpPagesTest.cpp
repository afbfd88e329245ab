/*
 * Checks the help pages on disk against the program that refers to them. Topics come from the
 * panel table, links from the pages themselves, and the backup's name from ProjectFile, so a
 * change on either side shows up here.
 */
#include "HelpBook.h"
#include "PanelNumber.h"
#include "ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A page that cannot be opened gives an empty text, which then fails the checks that look for
// something in it.
QString pageText(const QString &path)
{
    QFile page(path);
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

TEST(HelpPages, EveryPanelHasItsTopicListedInTheContents)
{
    const HelpBook book;
    const QString contents = pageText(book.indexPath());
    for (const PanelNumber panel : PanelTable::AllPanels()) {
        const int topic = PanelTable::HelpTopic(panel);
        EXPECT_TRUE(QFileInfo(book.topicPath(topic)).isFile()) << topic;
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1.html\"").arg(topic))) << topic;
    }
    // Topic 1000 is checked apart from the panels' topics; the notice before a site test refers to
    // it.
    EXPECT_TRUE(QFileInfo(book.topicPath(1000)).isFile());
}

TEST(HelpPages, EveryLinkLeadsToAPageOfTheHelp)
{
    const HelpBook book;
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    const QDir folder(book.folder());
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    // Without a lower bound, an empty or wrong folder would pass, as the loop would have nothing
    // to check.
    ASSERT_GE(pages.size(), 15);
    for (const QString &name : pages) {
        const QString text = pageText(folder.filePath(name));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            // The whole target is taken as a file name in the help folder, so a link with an
            // anchor, such as "a.html#b", would fail.
            EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile()) << name.toStdString() << " -> " << target.toStdString();
        }
    }
}

// The project panel's topic tells where the previous version of a project
// stays: the name the save really gives it.
TEST(HelpPages, TheProjectTopicNamesTheBackupASaveWrites)
{
    const QString text = pageText(HelpBook().topicPath(PanelTable::HelpTopic(PanelNumber::Project)));
    const QString backup = ProjectFile::BackupName(QStringLiteral("sito.vkd"));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>") + backup + QStringLiteral("</b>"))) << backup.toStdString();
    // Section -1 is the part after the last dot: "a.b.c" would give "c".
    EXPECT_TRUE(text.contains(QStringLiteral("<b>.") + backup.section(QLatin1Char('.'), -1) + QStringLiteral("</b>")));
}

} // namespace
