/*
 * Compares the HTML fragments that make up the menu preview pages with whole expected strings: a
 * style sheet for the head and a column of five sample links for the body. The comparison is
 * exact, so a changed space or line end fails it too. The last test feeds in names full of markup
 * and checks that they stay inside the CSS value or HTML attribute they were written to.
 */
#include "MenuLevelStyle.h"
#include "StyleEditorTesting.h"
#include "MenuPreviewBlocks.h"
#include "SubMenuStyle.h"

#include <gtest/gtest.h>

namespace {

// Both bodies open with this table, which centres the column; its closing tags come with the end
// of each expected text.
const QString TableStart =
    QStringLiteral("<table align=\"center\" border=\"0\" height=\"100%\"><tr><td valign=\"middle\">");

TEST(MenuPreviewBlocks, LevelHeadOfANewStyle)
{
    // The bottom border is 0 because the top border of the next item closes the one above.
    EXPECT_EQ(MenuPreviewBlocks::LevelHead(MenuLevelStyle()),
              QStringLiteral("<style type=\"text/css\">.levelMenu {font: 8pt Arial; color:#000000;"
                             "border-width: 1px 1px 0px ; border-style: solid; border-color: #000000;"
                             "width:120px; padding: 3px; text-decoration:none;background-color: #FFFFFF;}\r\n"
                             ".levelMenu:hover {color: #FFFFFF;background-color: #000000;}\r\n"
                             "</style>\r\n"));
}

TEST(MenuPreviewBlocks, LevelHeadWithItalicBoldFontAndNoColours)
{
    MenuLevelStyle style;
    style.Font().name = QStringLiteral("Verdana");
    // Sizes are written in whole points: 9.5 becomes 10pt.
    style.Font().size = 9.5;
    style.Font().bold = true;
    style.Font().italic = true;
    style.setBorderWidth(3);
    // Red sits in the low byte of a colour, so 0x0000FF is written as #FF0000 and the 0xFF0000
    // below as #0000FF.
    style.setBorderColor(0x0000FF);
    // No colour leaves the value empty. A browser drops such a declaration, and the item stays
    // transparent.
    style.setBackColor(NoColor);
    style.setBackOverColor(NoColor);
    style.setFontColor(0x00FF00);
    style.setFontOverColor(0xFF0000);
    style.setWidth(30);
    EXPECT_EQ(MenuPreviewBlocks::LevelHead(style),
              QStringLiteral("<style type=\"text/css\">.levelMenu {font: italic bold 10pt Verdana; color:#00FF00;"
                             "border-width: 3px 3px 0px ; border-style: solid; border-color: #FF0000;"
                             "width:30px; padding: 3px; text-decoration:none;background-color: ;}\r\n"
                             ".levelMenu:hover {color: #0000FF;background-color: ;}\r\n"
                             "</style>\r\n"));
}

TEST(MenuPreviewBlocks, LevelBodyClosesTheColumnWithTheFifthItem)
{
    MenuLevelStyle style;
    // Even at width 0 the last item carries its inline bottom border. Inline style outranks the
    // class rule, which is how that item gets the bottom edge the others lack.
    style.setBorderWidth(0);
    QString expected = TableStart;
    for (int n = 1; n <= 4; ++n)
        expected += QStringLiteral("<a href=\"#\" class=\"levelMenu\" ><div>Pagina %1</div></a><br>\r\n").arg(n);
    expected += QStringLiteral("<a href=\"#\" class=\"levelMenu\" style=\"border-bottom-width: 0px\">"
                               "<div>Pagina 5</div></a><br>\r\n</td></tr></table>");
    EXPECT_EQ(MenuPreviewBlocks::LevelBody(style), expected);
}

// The sample items are styled by the built site's own rules.
TEST(MenuPreviewBlocks, SubHeadHoldsTheBuiltSitesRules)
{
    SubMenuStyle style;
    style.Font().name = QStringLiteral("Times New Roman");
    style.Font().size = 12;
    style.Font().italic = true;
    style.setLineWidth(5);
    style.setBackColor(0xC0FFFF);
    EXPECT_EQ(MenuPreviewBlocks::SubHead(style),
              QStringLiteral("<style type=\"text/css\">\r\n") + style.Rules() + QStringLiteral("</style>\r\n"));
    // The comparison above would also hold for empty rules, so one known declaration is checked by
    // itself.
    EXPECT_TRUE(style.Rules().contains(QStringLiteral("display:block; width:120px;")));
}

TEST(MenuPreviewBlocks, SubBodyWithAndWithoutBullet)
{
    QString plain = TableStart;
    QString bulleted = TableStart;
    for (int n = 1; n <= 5; ++n) {
        plain += QStringLiteral("<a href=\"#\" class=\"subMenu\">Pagina %1</a>\r\n").arg(n);
        bulleted += QStringLiteral("<a href=\"#\" class=\"subMenu\"><img src=\"~qxbullet.png\" align=\"left\" "
                                   "border=\"0\">Pagina %1</a>\r\n")
                        .arg(n);
    }
    plain += QStringLiteral("</td></tr></table>");
    bulleted += QStringLiteral("</td></tr></table>");
    // An empty bullet name leaves out the whole img tag, not just its source.
    EXPECT_EQ(MenuPreviewBlocks::SubBody(QString()), plain);
    EXPECT_EQ(MenuPreviewBlocks::SubBody(QStringLiteral("~qxbullet.png")), bulleted);
}

TEST(MenuPreviewBlocks, ANameCannotLeaveItsPlace)
{
    MenuLevelStyle style;
    // The name holds characters that end a CSS declaration, a rule and the style element.
    style.Font().name = QStringLiteral("Evil;}</style><script>x()</script>");
    const QString head = MenuPreviewBlocks::LevelHead(style);
    // The one closing tag left is the block's own.
    EXPECT_EQ(head.count(QStringLiteral("</style>")), 1);
    EXPECT_FALSE(head.contains(QStringLiteral("<script")));
    // The characters become CSS hex escapes, such as \3b for the semicolon and \7d for the brace.
    // The space after each ends the escape, so the following letter is not read as another hex
    // digit.
    EXPECT_TRUE(head.startsWith(QStringLiteral("<style type=\"text/css\">.levelMenu {font: 8pt Evil\\3b \\7d \\3c \\2f style")))
        << head.toStdString();
    SubMenuStyle sub;
    sub.Font().name = style.Font().name;
    const QString subHead = MenuPreviewBlocks::SubHead(sub);
    EXPECT_EQ(subHead.count(QStringLiteral("</style>")), 1);
    EXPECT_FALSE(subHead.contains(QStringLiteral("<script")));
    // Within an HTML attribute entities do this work: the quote becomes &quot; and the angle
    // brackets &lt; and &gt;.
    const QString body = MenuPreviewBlocks::SubBody(QStringLiteral("a\"><script>.png"));
    EXPECT_TRUE(body.contains(QStringLiteral("<img src=\"a&quot;&gt;&lt;script&gt;.png\"")));
    EXPECT_FALSE(body.contains(QStringLiteral("<script")));
}

} // namespace
