#include "RichTextFixtures.h"
#include "TypedFragment.h"
#include "TypedParse.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace RichTextFixtures;

namespace {

// Pieces of markup that a parser builds something of, or makes something
// else of than they say: blocks a new one closes, formatting it reopens or
// mends, tables and what it places before them, list boxes, pictures and
// formulas, templates, raw texts, and tags it knows nothing of.
const char *const Pieces[] = {
    "<div>",      "</div>",       "<p class=it's>", "</p>",          "<b>",         "</b>",        "<i a\">",
    "'",          "\"",           "<!-- ",          " -->",          "<script>",    "</script>",   "<!--<script>",
    "<style>",    "</style>",     "<textarea>",     "</textarea>",   "<plaintext>", "<svg>",       "<![CDATA[",
    "]]>",        "</svg>",       "<table>",        "<td>",          "</td>",       "</table>",    "<ul><li>",
    "</ul>",      "<xmp>",        "</body>",        "<a href=x>",    "</a>",        "testo",       " ",
    "<",          ">",            "</",             "\n",            "<select>",    "<option>",    "<template>",
    "<frameset>", "<math>",       "<noscript>",     "</noscript>",   "<i>",         "</i>",        "<p>",
    "<span>",     "</span>",      "<font face=Arial>", "</font>",    "<li>",        "<tr>",        "</tr>",
    "<th>",       "<caption>",    "<col>",          "<colgroup>",    "<tbody>",     "<form>",      "</form>",
    "<h1>",       "</h2>",        "<dd>",           "<dt>",          "<nobr>",      "</nobr>",     "<button>",
    "</button>",  "<br>",         "</br>",          "<hr>",          "<object>",    "</object>",   "<input type=hidden>",
    "<pre>\n",    "<desc>",       "<mi>",           "<annotation-xml encoding=text/html>", "<font color=red>",
    "<u>",        "<em>",         "</template>",    "<optgroup>",    "</select>",   "<isindex>",   "<ruby>",
    "<rt>",       "<iframe>",     "</iframe>",      "<applet>",      "<marquee>",   "<b class=x>", "<B>",
    "</B >",      "<div/>",       "<svg/>",         "<b><div>",      "<i><p>",      "</b></i>",    "<a href=y><div>",
    "<td><b>",    "<p><span>",    "<b id=1>",       "<b id=2>",      "<strong>",    "</strong>",   "<blockquote>",
    "<center>",   "</u>",         "<tt>",           "<small>",       "<h3>",        "</h3>",       "<dl>",
    "<ol>",       "</ol>",        "</li>",          "<section>",     "<x-a>",       "</x-b>",      "<foreignObject>",
};

QString randomText(std::mt19937 &random, int mostPieces)
{
    std::uniform_int_distribution<size_t> piece(0, std::size(Pieces) - 1);
    std::uniform_int_distribution<int> length(1, mostPieces);
    QString typed;
    for (int i = length(random); i > 0; --i)
        typed += QString::fromUtf8(Pieces[piece(random)]);
    return typed;
}

// About `size` characters: the opening once, then the unit over and over.
QString openingThenRepeated(const QString &opening, const QString &unit, qsizetype size)
{
    return opening + unit.repeated(std::max<qsizetype>(0, (size - opening.size()) / unit.size()));
}

} // namespace

TEST(TypedParse, ForeseesEveryElementTheParserBuilds)
{
    // Texts put together at random, short and long: what the parse builds
    // is worked out before it, element for element, the tags read as text
    // (nested too deep, or that would break the parser) and the <noscript>
    // read as raw text included.
    std::mt19937 random(90);
    for (const int mostPieces : {12, 40, 400}) {
        for (int text = 0; text < 4000; ++text) {
            const QString typed = randomText(random, mostPieces);
            const TypedFragment::ParseCost cost = TypedFragment(typed).parseCost();
            ASSERT_EQ(cost.foreseenElements, cost.elements) << typed.toStdString();
        }
    }
}

TEST(TypedParse, TagsThatWouldBreakTheParserAreText)
{
    // Where a tag would have the parser (gumbo) close the page's body
    // further on (a picture's row taken for a table's), or text would
    // follow character data it keeps for later in a table, it stops at an
    // assertion: such a tag or section is read as text, and the rest as
    // the parser reads it.
    const char *const breaking[] = {
        "<svg><tr><desc><table><table><td><caption><v><select><td></body>",
        "<table><tr><svg><foreignObject><![CDATA[x]]>y",
        "<table><svg><foreignObject><![CDATA[<b]]><",
    };
    for (const char *typed : breaking) {
        const QString text = QString::fromUtf8(typed);
        EXPECT_FALSE(TypedParse(text).found().readAsText.empty()) << typed;
        const TypedFragment::ParseCost cost = TypedFragment(text).parseCost();
        EXPECT_EQ(cost.foreseenElements, cost.elements) << typed;
    }
}

TEST(TypedParse, WhatTheParseHoldsGrowsWithTheText)
{
    // Formatting left open that a parser reopens in every paragraph after
    // it (a thousand tags told apart by an id, a hundred by a class), and
    // misnested formatting, each four times longer than before: the
    // parse holds at its peak no more than four times as much, and no more
    // than a bound for each character.
    constexpr qint64 MostBytesPerCharacter = 160;
    constexpr qint64 Floor = 16 * 1024 * 1024;
    const QString paragraph = QStringLiteral("<p>x</p>");
    struct Case
    {
        const char *name;
        std::function<QString(qsizetype)> text;
    };
    const Case cases[] = {
        {"a thousand <b id=N> in a paragraph",
         [&](qsizetype size) {
             return openingThenRepeated(
                 QStringLiteral("<p>") + numberedTags(QStringLiteral("<b id=%1>"), 1000) + QStringLiteral("</p>"), paragraph,
                 size);
         }},
        {"a hundred <b class=cN> in a paragraph",
         [&](qsizetype size) {
             return openingThenRepeated(QStringLiteral("<p>") + numberedTags(QStringLiteral("<b class=c%1>"), 100), paragraph,
                                        size);
         }},
        {"<b><i>x</b></i>", [](qsizetype size) { return QStringLiteral("<b><i>x</b></i>").repeated(size / 15); }},
    };
    for (const Case &c : cases) {
        qint64 before = 0;
        for (const qsizetype size : {qsizetype(16 * 1024), qsizetype(64 * 1024), qsizetype(256 * 1024)}) {
            const QString typed = c.text(size);
            const TypedFragment::ParseCost cost = TypedFragment(typed).parseCost();
            std::printf("%-40s %7lld chars: %9lld bytes at the peak, %8lld blocks, %7lld elements\n", c.name,
                        qint64(typed.size()), cost.peakBytes, cost.blocks, qint64(cost.elements));
            EXPECT_LE(cost.peakBytes, MostBytesPerCharacter * typed.size() + Floor) << c.name << ", " << size;
            if (before > 0) {
                EXPECT_LE(cost.peakBytes, 4 * before + Floor / 4) << c.name << ", " << size;
            }
            before = cost.peakBytes;
        }
    }
}
