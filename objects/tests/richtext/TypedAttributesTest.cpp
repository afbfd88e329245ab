// A tag typed with thousands of attributes (a start tag, an end tag, a tag
// in a picture's style sheet), written and measured as a text box's build
// does it: the work grows with the attributes, not with their square, and
// the attributes a page lays out still count.

#include "RichTextFixtures.h"

#include "BuildContext.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "ImageSurface.h"
#include "RichTextHtml.h"
#include "TestEnvironment.h"
#include "ProcessorTime.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdio>

// Named: the tests of the library are compiled together.
namespace TypedAttributes {

using namespace RichTextFixtures;

const QString MeasuringPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");

// A tag of `count` numbered attributes ("<b a0 a1 ...>"), then `after`.
QString tagOf(const char *tag, int count, const QString &after = {})
{
    QString typed = QLatin1Char('<') + QLatin1String(tag);
    for (int i = 0; i < count; ++i)
        typed += QStringLiteral(" a") + QString::number(i);
    return typed + after + QStringLiteral(">x</") + QLatin1String(tag) + QLatin1Char('>');
}

// A text box's build of typed HTML: written, then measured.
class TypedRoad : public ::testing::Test
{
protected:
    TypedRoad()
        : scope(folder.path())
        , context(folder.path(), BuildContext::Kind::Test)
        , converter(context, surface, {})
        , measurer(MeasuringPage)
    {
    }

    struct Built
    {
        QString html;
        int height = 0;
    };

    Built build(const QString &typed)
    {
        const ConvertedText converted = converter.convert(withTables(QStringLiteral("\\f0\\fs20 ") + typed),
                                                          QStringLiteral("home_0_00"), TextMarkup::Kept);
        return {converted.html, measurer.measure(QStringLiteral("width:500"), converted.html, true)};
    }

    // The processor time one road takes, averaged over a second of roads.
    double cost(const QString &typed)
    {
        return threadProcessorSecondsPerRun(1.0, [&] { build(typed); });
    }

    TestFolder folder;
    CurrentFolderScope scope;
    BuildContext context;
    ImageSurface surface;
    RichTextHtml converter;
    DivMeasurer measurer;
};

// `count` numbered attributes (" a0 a1 ...").
QString numberedAttributes(int count)
{
    QString attributes;
    for (int i = 0; i < count; ++i)
        attributes += QStringLiteral(" a") + QString::number(i);
    return attributes;
}

TEST_F(TypedRoad, ATagsAttributesCostInProportionToTheirCount)
{
    // Four times the attributes cost about four times the work, not
    // sixteen: a ratio within one run of this thread's processor time per
    // road, each averaged over a second of roads, held to ten times.
    // Start tags; an end tag, whose attributes a browser drops but a parser
    // reads; a tag in the style sheet or the title of a picture or a
    // formula, where a parser reads tags.
    struct Case
    {
        const char *name;
        QString (*typed)(int count);
    };
    const Case cases[] = {
        {"<b>", [](int count) { return tagOf("b", count); }},
        {"<div>", [](int count) { return tagOf("div", count); }},
        {"</b>", [](int count) { return QStringLiteral("<b>x</b") + numberedAttributes(count) + QStringLiteral(">y"); }},
        {"<svg><style>",
         [](int count) { return QStringLiteral("<svg><style><b") + numberedAttributes(count) + QStringLiteral(">x"); }},
        {"<math><style>",
         [](int count) { return QStringLiteral("<math><style><b") + numberedAttributes(count) + QStringLiteral(">x"); }},
        {"<svg><title>",
         [](int count) { return QStringLiteral("<svg><title><b") + numberedAttributes(count) + QStringLiteral(">x"); }},
    };
    constexpr int Fewer = 10000;
    constexpr double MostRatio = 10;
    for (const Case &c : cases) {
        const double fewer = cost(c.typed(Fewer));
        const double more = cost(c.typed(4 * Fewer));
        std::printf("%s of %d attributes: %.3f s, of %d: %.3f s\n", c.name, Fewer, fewer, 4 * Fewer, more);
        EXPECT_LT(more, MostRatio * fewer) << c.name << ": " << fewer << " s, then " << more << " s";
    }
}

TEST_F(TypedRoad, WhatAPageLaysOutOfATagCountsAfterThousandsOfAttributes)
{
    // The page keeps every attribute typed; the measurer lays out the
    // style that follows 40,000 others, and the first of two of a name.
    const QString late = tagOf("div", 40000, QStringLiteral(" style=\"height:100px\""));
    const Built built = build(late);
    EXPECT_TRUE(built.html.contains(QStringLiteral(" a39999 style=\"height:100px\">"))) << built.html.right(100).toStdString();
    const int high100 = build(QStringLiteral("<div style=\"height:100px\">x</div>")).height;
    EXPECT_EQ(built.height, high100);
    const Built twice =
        build(QStringLiteral("<div style=\"height:60px\"") + QStringLiteral(" a").repeated(20000)
              + QStringLiteral(" style=\"height:100px\">x</div>"));
    EXPECT_EQ(twice.height, build(QStringLiteral("<div style=\"height:60px\">x</div>")).height);
}

} // namespace TypedAttributes
