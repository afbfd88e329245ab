// A tag typed with thousands of attributes (a start tag, an end tag, a tag
// in a picture's style sheet), written and measured as a text box's build
// does it: the work grows with the attributes, not with their square, and
// the attributes a page lays out still count.

#include "RichTextFixtures.h"

#include "BuildContext.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "ImageSurface.h"
#include "ParserInputs.h"
#include "RichTextHtml.h"
#include "TestEnvironment.h"
#include "TypedToken.h"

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

    // The work the HTML parser is given in one road, in all the texts it
    // reads (the typed text's own parse, the measuring page's): counted,
    // not timed, so that the same text costs the same on a quiet machine
    // and on a busy one.
    struct ParserWork
    {
        int texts = 0;
        qint64 units = 0;
    };
    ParserWork parserWork(const QString &typed)
    {
        ParserWork work;
        const ParserInputs::Listening listening([&work](QByteArrayView html) {
            ++work.texts;
            work.units += parserWorkOf(html);
        });
        build(typed);
        return work;
    }

    // A unit for each byte the parser reads, and one for each time it
    // compares an attribute's name with another's: it checks the name of
    // every attribute of a tag against those read before it in the tag,
    // so that a tag of n attributes costs it n(n-1)/2 comparisons.
    static qint64 parserWorkOf(QByteArrayView html)
    {
        const QString text = QString::fromUtf8(html);
        qint64 work = html.size();
        for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
            const TypedToken token = TypedToken::at(text, at);
            if (token.kind != TypedToken::Kind::StartTag && token.kind != TypedToken::Kind::EndTag)
                continue;
            const auto attributes = qint64(TypedToken::attributePlacesAt(text, at).size());
            work += attributes * (attributes - 1) / 2;
            if (token.complete())
                at = token.end - 1;
        }
        return work;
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
    // Four times the attributes cost the parser about four times the work,
    // not sixteen: each character typed costs it no more than in a text of
    // a quarter of the attributes (whose numbers have fewer digits, and
    // where what stands around the tag weighs more).  The work is counted,
    // so the check is exact whatever else the machine runs: a parser shown
    // every attribute of a tag of 40,000 would make 800 million
    // comparisons, where a road of 10,000 costs it some 120,000 units.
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
    for (const Case &c : cases) {
        const QString fewerTyped = c.typed(Fewer);
        const QString moreTyped = c.typed(4 * Fewer);
        const ParserWork fewerWork = parserWork(fewerTyped);
        const ParserWork moreWork = parserWork(moreTyped);
        // Both parses of a road were heard: none costs nothing unseen.
        EXPECT_EQ(fewerWork.texts, 2) << c.name;
        EXPECT_EQ(moreWork.texts, 2) << c.name;
        const qint64 fewer = fewerWork.units;
        const qint64 more = moreWork.units;
        std::printf("%s of %d attributes: %.2f units of the parser's work a character typed, of %d: %.2f\n", c.name,
                    Fewer, double(fewer) / double(fewerTyped.size()), 4 * Fewer,
                    double(more) / double(moreTyped.size()));
        EXPECT_LE(more * fewerTyped.size(), fewer * moreTyped.size())
            << c.name << ": " << fewer << " units for " << fewerTyped.size() << " characters, then " << more
            << " for " << moreTyped.size();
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
