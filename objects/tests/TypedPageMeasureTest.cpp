// A page that holds typed HTML is laid out whole in the browsers, with
// Lumbra's own text beside it: a Test that builds none of its objects again
// measures nothing again and says what it said; a page too costly to lay
// out gives each of its typed texts a height that holds it whole.

#include "richtext/RichTextFixtures.h"

#include "MeasuringLimitsScope.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"
#include "TestPictures.h"
#include "TextObject.h"
#include "WholeHeight.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A text typed as HTML, as the editor stores it.
QString typed(QString html)
{
    html.replace(QLatin1Char('{'), QStringLiteral("\\{")).replace(QLatin1Char('}'), QStringLiteral("\\}"));
    return RichTextFixtures::withTables(QStringLiteral("\\f0\\fs20 ") + html + QStringLiteral("\\par"));
}

class TypedPageMeasure : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Testi insieme"));
        Page &home = site.PageHome();
        home.setCols(1);
        home.setRows(3);
        styled = &placeOn<TextObject>(home, QStringLiteral("0_01"), 0);
        styled->setHTMLEnabled(true);
        styled->setText(typed(QStringLiteral("<style>body { line-height: 2 }</style><p>uno</p><p>due</p>")));
        plain = &placeOn<TextObject>(home, QStringLiteral("0_02"), 1);
        plain->setHTMLEnabled(true);
        plain->setText(typed(QStringLiteral("<p class=\"nota\">tre</p>")));
        own = &placeOn<TextObject>(home, QStringLiteral("0_03"), 2);
        own->setText(typed(QStringLiteral("Un testo del programma su due righe, abbastanza lungo da andare a capo "
                                          "nel suo riquadro della pagina.")));
    }

    // Builds the site (a Test or an export); how many requests the
    // measuring process was handed meanwhile.
    int built(bool test)
    {
        std::atomic<int> handed = 0;
        const MeasuringLimitsScope limits(MeasuringProcess::shared().limits(), [&handed](qint64) { ++handed; });
        site.setBuildTest(test);
        EXPECT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
        return handed;
    }

    QList<BuildContext::Warning> rowsOf(BuildContext::WarningKind kind) const
    {
        QList<BuildContext::Warning> rows;
        for (const BuildContext::Warning &warning : site.BuildWarnings()) {
            if (warning.kind == kind)
                rows << warning;
        }
        return rows;
    }

    TextObject *styled = nullptr;
    TextObject *plain = nullptr;
    TextObject *own = nullptr;
};

} // namespace

TEST_F(TypedPageMeasure, TheReportNamesATypedTextWhoseRulesReachOtherBoxes)
{
    built(false);
    const QList<BuildContext::Warning> reaching = rowsOf(BuildContext::WarningKind::TypedRulesReachOut);
    ASSERT_EQ(reaching.size(), 1) << "only the text with a rule for the page's body";
    EXPECT_EQ(reaching.front().object, QStringLiteral("home/0_01"));
    EXPECT_EQ(reaching.front().file, QStringLiteral("home.html"));
    EXPECT_TRUE(reaching.front().reason.contains(QStringLiteral("(body)"))) << reaching.front().reason.toStdString();
}

TEST_F(TypedPageMeasure, ARuleThatReachesOnlyTheMenuOfALargeSiteIsNamed)
{
    // The page is measured beside the menu's first entries only, which
    // still give the rule the menu to reach.
    for (int i = 1; i <= 60; ++i)
        AddPage(site, QStringLiteral("pg%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("menu"), qint16(i),
                QStringLiteral("Pagina %1").arg(i));
    styled->setText(typed(QStringLiteral("<p>uno</p>")));
    plain->setText(typed(QStringLiteral("<style>.mainMenu { letter-spacing: 3px }</style><p>tre</p>")));
    built(false);
    const QList<BuildContext::Warning> reaching = rowsOf(BuildContext::WarningKind::TypedRulesReachOut);
    ASSERT_EQ(reaching.size(), 1);
    EXPECT_EQ(reaching.front().object, QStringLiteral("home/0_02"));
    EXPECT_TRUE(reaching.front().reason.contains(QStringLiteral(".mainMenu"))) << reaching.front().reason.toStdString();
    EXPECT_EQ(output.read(QStringLiteral("home.html")).count("class=\"mainMenu\""), 60) << "the page keeps its menu";
}

TEST_F(TypedPageMeasure, APictureNamedFromTheSitesRootIsMeasuredAsItIsAtEachBuild)
{
    // A page pasted from a site's sub-folder climbs to its picture; its
    // author touches the picture up, taller, between two builds.
    styled->setText(typed(QStringLiteral("<p><img src=\"../foto.png\"></p>")));
    ASSERT_TRUE(TestPictures::photo(200, 60).save(output.file(QStringLiteral("foto.png"))));
    built(false);
    const qint32 before = styled->Height_Content();
    ASSERT_GE(before, 60);

    ASSERT_TRUE(TestPictures::photo(200, 300).save(output.file(QStringLiteral("foto.png"))));
    built(false);
    EXPECT_GE(styled->Height_Content(), before + 240);
}

TEST_F(TypedPageMeasure, ATestThatBuildsNoObjectAgainMeasuresNothingAgain)
{
    ASSERT_GT(built(true), 0);
    const QByteArray page = output.read(QStringLiteral("home.html"));
    const QList<BuildContext::Warning> rows = site.BuildWarnings();
    const qint32 styledHeight = styled->Height_Content();
    ASSERT_FALSE(rows.isEmpty());

    // Nothing changed: the same page, the same rows, no measure.
    EXPECT_EQ(built(true), 0);
    EXPECT_EQ(output.read(QStringLiteral("home.html")), page);
    EXPECT_EQ(site.BuildWarnings(), rows);
    EXPECT_EQ(styled->Height_Content(), styledHeight);

    // Lumbra's own text edited: its box may be reached by the typed rules,
    // so the page is laid out again.
    own->setText(typed(QStringLiteral("Un testo del programma cambiato.")));
    own->setReBuild(true);
    EXPECT_GT(built(true), 0);
    EXPECT_NE(output.read(QStringLiteral("home.html")), page);
}

TEST_F(TypedPageMeasure, APageTooCostlyToLayOutGivesEachTypedTextTheHeightThatHoldsItWhole)
{
    // Half a megabyte of short paragraphs beside the two texts, within a
    // second of the browsers' processor time for each typed text.
    auto &costly = placeOn<TextObject>(site.PageHome(), QStringLiteral("0_04"), 3);
    site.PageHome().setRows(4);
    costly.setHTMLEnabled(true);
    costly.setText(typed(QStringLiteral("<p>x</p>").repeated(60000)));
    const MeasuringLimitsScope limits(MeasuringLimitsScope::small());
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    const QList<BuildContext::Warning> rows = rowsOf(BuildContext::WarningKind::TextHeight);
    ASSERT_EQ(rows.size(), 3) << "each typed text of the page";
    for (const TextObject *text : {styled, plain, &costly}) {
        const int width = site.PageHome().GetObjectWidth(*const_cast<TextObject *>(text));
        EXPECT_EQ(text->Height_Content(), WholeHeight::of(QStringLiteral("width:%1").arg(width), text->HTMLCode()))
            << text->Key().toStdString();
    }
    EXPECT_GT(own->Height_Content(), 10) << "Lumbra's own text keeps its own measure";
}
