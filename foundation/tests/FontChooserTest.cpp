/*
 * Tests the choosing of a font at two levels: FontChoice, the state built from a QFont and changed
 * through family and size texts, and FontChooser, the dialog driven by simulated keys and clicks.
 * Both start from a QFont, and the tests check that an untouched one comes back equal, while a
 * typed family outside the list or a size outside 1 to 999 cannot be confirmed. The dialog tests
 * share a fixture whose open() has to run before anything uses chooser. Three of them also save
 * pictures in a screenshots folder beside the test program.
 */
#include "FontChoice.h"
#include "FontChooser.h"
#include "PinnedFonts.h"
#include "WindowHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QFont fontOf(const char *family, int size, bool bold = false, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Compares four attributes only, where QFont's own == would take in others such as underline.
// family() returns the name asked for, not the one the system substitutes, so the named fonts need
// not be installed.
void expectSameFont(const QFont &actual, const QFont &expected)
{
    EXPECT_EQ(actual.family(), expected.family());
    EXPECT_EQ(actual.pointSize(), expected.pointSize());
    EXPECT_EQ(actual.bold(), expected.bold());
    EXPECT_EQ(actual.italic(), expected.italic());
}

} // namespace

// ------------------------------------------------------------- the choice

TEST(FontChoice, OffersTheSitesFamiliesAndKeepsANameItDoesNotKnow)
{
    EXPECT_EQ(FontChoice(fontOf("Arial", 10)).families(), PinnedFonts::offeredFamilies());
    EXPECT_EQ(FontChoice(fontOf("arial", 10)).families(), PinnedFonts::offeredFamilies()) << "a name in another case";
    // An unlisted family that the font already has is added in alphabetical place, here between
    // Arial and Courier New, and counts as complete. That differs from typing an unlisted name
    // later, which leaves the choice incomplete.
    const FontChoice unknown(fontOf("Comic Sans MS", 10));
    EXPECT_EQ(unknown.families(),
              (QStringList{"Arial", "Comic Sans MS", "Courier New", "Tahoma", "Times New Roman", "Verdana"}));
    EXPECT_EQ(unknown.family(), QStringLiteral("Comic Sans MS"));
    EXPECT_TRUE(unknown.isComplete());
}

struct OpeningCase
{
    QFont font;
    const char *family;
    int style;
    int size;
};

class FontChoiceOpening : public testing::TestWithParam<OpeningCase> {};

// Round trip without edits: the font is split into family, style and size, then put together again
// by font(), which must lose nothing on the way.
TEST_P(FontChoiceOpening, OpensOnTheFontAndGivesItBackUnchanged)
{
    const FontChoice choice(GetParam().font);
    EXPECT_EQ(choice.family(), QString::fromLatin1(GetParam().family));
    EXPECT_EQ(choice.style(), GetParam().style);
    EXPECT_EQ(choice.size(), GetParam().size);
    expectSameFont(choice.font(), GetParam().font);
}

// Covers the four styles. Sizes 7 and 36 and the unlisted Wingdings check that opening keeps what
// the font has instead of moving it to a listed value.
INSTANTIATE_TEST_SUITE_P(Table, FontChoiceOpening,
                         testing::Values(OpeningCase{fontOf("Arial", 10, true), "Arial", FontChoice::Bold, 10},
                                         OpeningCase{fontOf("Arial", 7, false, true), "Arial", FontChoice::Italic, 7},
                                         OpeningCase{fontOf("Tahoma", 8), "Tahoma", FontChoice::Regular, 8},
                                         OpeningCase{fontOf("Verdana", 36, true, true), "Verdana",
                                                     FontChoice::BoldItalic, 36},
                                         OpeningCase{fontOf("Wingdings", 12, true), "Wingdings", FontChoice::Bold, 12}));

TEST(FontChoice, AFamilyBoxNamesAFamilyOfTheListInAnyCase)
{
    FontChoice choice(fontOf("Tahoma", 8));
    choice.setFamilyText(QStringLiteral("times new roman"));
    EXPECT_EQ(choice.family(), QStringLiteral("Times New Roman")) << "as the list spells it";
    // Choosing needs a whole name, so "Time" clears the family that the line before had set, and
    // the choice stops being complete.
    choice.setFamilyText(QStringLiteral("Time"));
    EXPECT_EQ(choice.family(), QString()) << "the start of a name is no family";
    EXPECT_FALSE(choice.isComplete());
    // familyRow() is looser than setFamilyText(): it matches a prefix, in any case. The rows are
    // Arial 0, Courier New 1, Tahoma 2, Times New Roman 3, Verdana 4, so "Time" gives 3 and "c"
    // gives 1.
    EXPECT_EQ(choice.familyRow(QStringLiteral("Time")), 3) << "the list points at the first that starts so";
    EXPECT_EQ(choice.familyRow(QStringLiteral("c")), 1);
    EXPECT_EQ(choice.familyRow(QStringLiteral("Georgia")), -1);
    // Every name starts with the empty string, so empty text needs its own answer: no row, not row
    // 0.
    EXPECT_EQ(choice.familyRow(QString()), -1);
}

TEST(FontChoice, TakesWholeSizesFromOneTo999)
{
    FontChoice choice(fontOf("Arial", 10));
    // Size 0 stands for "no valid size". It results from text that is empty, out of range (0,
    // 1000) or not a whole number (10,5), while spaces around a number are dropped, so " 14 "
    // gives 14.
    const std::pair<const char *, int> sizes[] = {{"12", 12}, {"1", 1}, {"999", 999}, {"0", 0},
                                                  {"1000", 0}, {"", 0}, {"10,5", 0}, {" 14 ", 14}};
    for (const auto &[text, size] : sizes) {
        choice.setSizeText(QString::fromLatin1(text));
        EXPECT_EQ(choice.size(), size) << text;
        // Arial stays chosen throughout, so completeness here depends on the size alone.
        EXPECT_EQ(choice.isComplete(), size > 0) << text;
    }
}

// The reason for an incomplete choice comes family first: "Georgia" with no size reports the
// family, not the size. The name is quoted trimmed but in the case it was typed, so " georgia " is
// reported as "georgia". The reason is empty exactly when the choice is complete.
TEST(FontChoice, SaysWhyItCannotBeConfirmed)
{
    FontChoice choice(fontOf("Arial", 10));
    const struct
    {
        const char *family;
        const char *size;
        const char *why;
    } cases[] = {
        {"Arial", "10", ""},
        {" georgia ", "10", "Il carattere \"georgia\" non \u00e8 nell'elenco: scegline uno dall'elenco."},
        {"", "10", "Scegli un carattere dall'elenco."},
        {"Verdana", "", "Scrivi una dimensione da 1 a 999."},
        {"Verdana", "1000", "Scrivi una dimensione da 1 a 999."},
        {"Georgia", "", "Il carattere \"Georgia\" non \u00e8 nell'elenco: scegline uno dall'elenco."},
    };
    for (const auto &c : cases) {
        // Both texts are set for each case because one choice serves them all; a case that set
        // only one would inherit the other from the case before.
        choice.setFamilyText(QString::fromLatin1(c.family));
        choice.setSizeText(QString::fromLatin1(c.size));
        // The messages hold a non-ASCII letter and are read as UTF-8, unlike the plain ASCII
        // inputs above.
        EXPECT_EQ(choice.whyIncomplete(), QString::fromUtf8(c.why)) << c.family << " " << c.size;
        EXPECT_EQ(choice.whyIncomplete().isEmpty(), choice.isComplete()) << c.family << " " << c.size;
    }
}

// ------------------------------------------------------------ the chooser

class FontChooserTest : public testing::Test
{
protected:
    // Can be called again within a test: the assignment destroys the earlier chooser. Events are
    // processed before returning so that showing and activation have taken effect when the first
    // key or click is sent.
    void open(const QFont &font)
    {
        chooser = std::make_unique<FontChooser>(font, nullptr);
        chooser->show();
        chooser->activateWindow();
        QCoreApplication::processEvents();
    }

    // Replaces the text by key presses, as a user would. The Backspace matters for empty text:
    // keyClicks() would then send nothing and the selected old text would stay.
    void typeInto(QLineEdit &box, const QString &text)
    {
        box.setFocus();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, text);
    }

    // The row must exist and be scrolled into view, since the click goes to the item's place on
    // screen. It is sent to the viewport because visualItemRect() is in the viewport's
    // coordinates.
    void clickRow(QListWidget &list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    std::unique_ptr<FontChooser> chooser;
};

TEST_F(FontChooserTest, ShowsTheFontItOpensOnInItsBoxesAndLists)
{
    open(fontOf("Arial", 10, true));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Carattere"));
    EXPECT_EQ(chooser->familyBox().text(), QStringLiteral("Arial"));
    EXPECT_EQ(chooser->familyList().currentItem()->text(), QStringLiteral("Arial"));
    EXPECT_EQ(chooser->styleBox().text(), QStringLiteral("Grassetto"));
    EXPECT_EQ(chooser->sizeBox().text(), QStringLiteral("10"));
    EXPECT_EQ(chooser->sizeList().currentItem()->text(), QStringLiteral("10"));
    EXPECT_EQ(chooser->sample().font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(chooser->sample().font().bold());
    EXPECT_TRUE(chooser->okButton().isEnabled());
    expectSameFont(chooser->chosenFont(), fontOf("Arial", 10, true));
}

TEST_F(FontChooserTest, EnterConfirmsTheFontUnchanged)
{
    open(fontOf("Times New Roman", 14, false, true));
    // The key goes to whichever control has the focus on opening, so Enter has to work without a
    // click first.
    QTest::keyClick(chooser->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    expectSameFont(chooser->chosenFont(), fontOf("Times New Roman", 14, false, true));
}

TEST_F(FontChooserTest, ATypedFamilyStaysAsTyped)
{
    open(fontOf("Tahoma", 8));
    typeInto(chooser->familyBox(), QStringLiteral("Arial"));
    EXPECT_EQ(chooser->familyBox().text(), QStringLiteral("Arial"));
    EXPECT_EQ(chooser->familyList().currentItem()->text(), QStringLiteral("Arial"));
    EXPECT_EQ(chooser->chosenFont().family(), QStringLiteral("Arial"));

    // Empty while the family is valid, so the notice checked below comes from typing Georgia.
    EXPECT_TRUE(chooser->notice().text().isEmpty());

    typeInto(chooser->familyBox(), QStringLiteral("Georgia"));
    EXPECT_EQ(chooser->familyBox().text(), QStringLiteral("Georgia")) << "nothing reverts what was typed";
    EXPECT_FALSE(chooser->okButton().isEnabled()) << "a family the program does not offer";
    EXPECT_TRUE(chooser->notice().isVisible());
    EXPECT_EQ(chooser->notice().text(),
              QStringLiteral("Il carattere \"Georgia\" non \u00e8 nell'elenco: scegline uno dall'elenco."))
        << "OK says why it is unavailable";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // save() does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(chooser->grab().save(folder + QStringLiteral("/font-chooser-unknown-family.png")));
    QTest::keyClick(&chooser->familyBox(), Qt::Key_Return);
    // Accepting would hide the dialog, so its still being visible shows that Enter was refused.
    EXPECT_TRUE(chooser->isVisible()) << "Enter does not confirm it either";
    // Picking a listed family, here Arial in row 0, is enough to recover: OK comes back and the
    // notice is emptied.
    clickRow(chooser->familyList(), 0);
    EXPECT_TRUE(chooser->okButton().isEnabled());
    EXPECT_TRUE(chooser->notice().text().isEmpty());
}

TEST_F(FontChooserTest, ThePickedFamilyStyleAndSizeAreWhatItGivesBack)
{
    open(fontOf("Arial", 10, true));
    // The index in offeredFamilies() equals the list row only because the chooser opened on an
    // offered family; an unlisted one would be inserted and shift the rows after it.
    clickRow(chooser->familyList(), static_cast<int>(PinnedFonts::offeredFamilies().indexOf("Verdana")));
    // The style constants double as row numbers of the style list.
    clickRow(chooser->styleList(), FontChoice::BoldItalic);
    clickRow(chooser->sizeList(), static_cast<int>(FontChoice::sizeTexts().indexOf("12")));
    EXPECT_EQ(chooser->familyBox().text(), QStringLiteral("Verdana"));
    EXPECT_EQ(chooser->styleBox().text(), QStringLiteral("Grassetto corsivo"));
    EXPECT_EQ(chooser->sizeBox().text(), QStringLiteral("12"));
    // Typed after 12 was picked from the list, so the last input wins: the old row is deselected
    // and the font comes back with 13.
    typeInto(chooser->sizeBox(), QStringLiteral("13"));
    EXPECT_EQ(chooser->sizeList().selectedItems().size(), 0) << "13 is no entry of the list";
    chooser->okButton().click();
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    expectSameFont(chooser->chosenFont(), fontOf("Verdana", 13, true, true));
}

TEST_F(FontChooserTest, AnnullaAndEscLeaveWithoutAChoice)
{
    open(fontOf("Arial", 10));
    QTest::keyClick(chooser.get(), Qt::Key_Escape);
    EXPECT_EQ(chooser->result(), QDialog::Rejected);
    open(fontOf("Arial", 10));
    chooser->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(chooser->result(), QDialog::Rejected);
}

// The chooser as the user sees it, opened on the title bar's font.
TEST_F(FontChooserTest, Screenshot)
{
    open(fontOf("Arial", 10, true));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(chooser->grab().save(folder + QStringLiteral("/font-chooser.png")));
    // Nothing spills out of the window: every control lies inside it.
    for (const QWidget *child : chooser->findChildren<QWidget *>())
        if (child->isVisibleTo(chooser.get()) && child->parentWidget() == chooser.get()) {
            // geometry() is relative to the parent widget, so only direct children can be compared
            // with the chooser's rect().
            EXPECT_TRUE(chooser->rect().contains(child->geometry())) << child->objectName().toStdString();
        }
}

// A large size grows the sample's letters, never the window: it keeps its
// size on the screen whatever is typed, and the sample shows what fits.
TEST_F(FontChooserTest, TheWindowKeepsItsSizeWhateverSizeIsTyped)
{
    open(fontOf("Arial", 10));
    const QSize before = chooser->size();
    for (const char *typed : {"999", "72", "1", ""}) {
        typeInto(chooser->sizeBox(), QString::fromLatin1(typed));
        // Lets any pending layout work run first, so that a resize caused by the typing would show
        // in the next check.
        QCoreApplication::processEvents();
        EXPECT_EQ(chooser->size(), before) << typed;
        EXPECT_EQ(chooser->sizeBox().text(), QString::fromLatin1(typed));
    }
    // The loop ends on an empty box, so 999 is typed again to check the sample and take the
    // picture.
    typeInto(chooser->sizeBox(), QStringLiteral("999"));
    QCoreApplication::processEvents();
    EXPECT_EQ(chooser->sample().font().pointSize(), 999);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(chooser->grab().save(folder + QStringLiteral("/font-chooser-size-999.png")));
}
