#include "BuildReport.h"

#include "AppFolders.h"
#include "BuildReportWindow.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "SiteBuildFixture.h"
#include "UiTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using Kind = BuildContext::WarningKind;

std::ostream &operator<<(std::ostream &out, const BuildReport::Row &row)
{
    return out << row.kind.toStdString() << " | " << row.object.toStdString() << " | " << row.file.toStdString()
               << " | " << row.reason.toStdString();
}

TEST(BuildReport, ListsWhatBrokeTheSiteBeforeWhatItWentWithout)
{
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    TestFolder output;
    Site site;
    ProgramFolderFixture::useModel(site);
    site.setIcon(output.file("manca.ico"));
    Place(site.PageHome(), QStringLiteral("0_01"), 0, 20);
    // A page file that cannot be written: a folder stands in its place.
    QDir().mkpath(output.file("sito/home.html/occupato"));
    site.setBuildTest(false);
    ASSERT_FALSE(site.Build_All(output.file("sito"), QString()));

    const BuildReport report = BuildReport::OfBuild(site, false);
    EXPECT_EQ(report.heading(), GetResText(8));
    ASSERT_EQ(report.rows().size(), site.BuildFailures().size() + site.BuildWarnings().size());
    ASSERT_FALSE(site.BuildFailures().isEmpty());
    EXPECT_EQ(report.rows().first(), (BuildReport::Row{"Errore", "", site.BuildFailures().first(), ""}));
    const qsizetype failures = site.BuildFailures().size();
    EXPECT_EQ(report.rows().at(failures).kind, BuildReport::KindName(site.BuildWarnings().first().kind));
    const bool iconListed = std::any_of(report.rows().cbegin(), report.rows().cend(), [&](const BuildReport::Row &row) {
        return row.kind == BuildReport::KindName(Kind::Icon) && row.file == output.file("manca.ico");
    });
    EXPECT_TRUE(iconListed);
    site.Reset();
}

TEST(BuildReport, GivesEveryKindOfWarningANameOfItsOwn)
{
    QStringList names;
    for (const Kind kind : {Kind::Icon, Kind::Cursor, Kind::Bullet, Kind::LinkedFile, Kind::IntroFile,
                            Kind::ModelPicture, Kind::ObjectFile, Kind::ObjectContent, Kind::LostCharacters,
                            Kind::TextPicture, Kind::TableColumns, Kind::NoBrowserPlays, Kind::ManualOnlyLink}) {
        const QString name = BuildReport::KindName(kind);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }
}

TEST(BuildReportWindow, ShowsEveryRowAndClosesWithOk)
{
    const BuildReport report(GetResText(1152),
                             {{BuildReport::KindName(Kind::ObjectFile), "pg002/3_01",
                               "/home/anna/Video/vacanze al mare 2023.avi", "53: File not found"},
                              {BuildReport::KindName(Kind::Icon), "", "/home/anna/Immagini/logo.ico",
                               "70: Permission denied"},
                              {BuildReport::KindName(Kind::LostCharacters), "", "pg004.html", "€ ≠ ✓"}});
    ScriptedPrompter prompter;
    bool closedByOk = false;
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = static_cast<BuildReportWindow &>(dialog);
        EXPECT_EQ(window.heading().text(), GetResText(1152));
        ASSERT_EQ(window.list().topLevelItemCount(), 3);
        EXPECT_EQ(window.list().topLevelItem(0)->text(1), QStringLiteral("pg002/3_01"));
        EXPECT_EQ(window.list().topLevelItem(1)->text(3), QStringLiteral("70: Permission denied"));
        window.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-build-report.png"));
        QTest::mouseClick(&window.okButton(), Qt::LeftButton);
        closedByOk = !window.isVisible() && window.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(BuildReportWindow::Show(report, prompter));
    EXPECT_TRUE(closedByOk);
    EXPECT_FALSE(BuildReportWindow::Show(BuildReport(GetResText(1152), {}), prompter)) << "nothing to report";
    EXPECT_EQ(prompter.dialogsShown().size(), 1);
}

} // namespace
