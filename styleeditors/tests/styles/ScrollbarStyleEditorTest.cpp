/*
 * Checks the scrollbar style editor at two levels: first the page text built from a set of
 * colours, then the editor that shows this page beside a drawn sample bar. In the editor tests
 * open() attaches the spy and hands over the style; after that, clicks on the check box and colour
 * buttons must reach the page and the sample together. GetData finally copies the state back into
 * the style. Picker windows are answered by scripts queued in advance.
 */
#include "ColorButton.h"
#include "EditedObject.h"
#include "PreviewFolder.h"
#include "PreviewView.h"
#include "ScrollbarPreviewPage.h"
#include "ScrollbarSample.h"
#include "ScrollbarStyle.h"
#include "ScrollbarStyleEditor.h"
#include "StyleEditorTesting.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

using namespace StyleEditorTesting;
using Load = PreviewView::Load;

// The order is face, arrow, track, shadow, highlight, 3D light, dark shadow, the same as that of
// the buttons cmdColor0 to cmdColor6. All seven differ, so two swapped colours make a test fail.
const ScrollbarPreviewPage::Colours Chosen{RGBColour(0xFF, 0, 0),    RGBColour(0, 0, 0xFF),
                                           RGBColour(0xFF, 0xFF, 0xC0), RGBColour(0x80, 0, 0),
                                           RGBColour(0xFF, 0xC0, 0xC0), RGBColour(0xC0, 0xFF, 0xC0),
                                           RGBColour(0, 0, 0x40)};

TEST(ScrollbarPreviewPage, WithoutTheColoursThePageHoldsNoScrollbarDeclaration)
{
    // The colours are passed in but must leave no trace while the flag is false. The whole text is
    // compared, so line breaks and spaces count as well.
    EXPECT_EQ(ScrollbarPreviewPage::Text(false, Chosen),
              QStringLiteral("<html>\r\n<head>\r\n<script language=JavaScript>document.oncontextmenu=new "
                             "Function(\"return false\")</script><style type=\"text/css\">body {\r\n"
                             "background-color:#F8F8F8; margin:0px; padding: 0px; border: 0px solid;}"
                             "</style></head><body><div style=\"height:300px\"></div></body></html>"));
}

TEST(ScrollbarPreviewPage, WithTheColoursInTheButtonsOrder)
{
    const QString page = ScrollbarPreviewPage::Text(true, Chosen);
    // Searched as one string, which fixes the order of the declarations and their place: inside
    // the body rule, straight after its border and up to the closing brace.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "border: 0px solid;scrollbar-face-color:#FF0000;scrollbar-arrow-color:#0000FF;"
        "scrollbar-track-color:#FFFFC0;scrollbar-shadow-color:#800000;scrollbar-highlight-color:#FFC0C0;"
        "scrollbar-3dlight-color:#C0FFC0;scrollbar-darkshadow-Color:#000040;}</style>")))
        << page.toStdString();
}

class ScrollbarStyleEditorTest : public testing::Test
{
protected:
    void open(ScrollbarStyle &style)
    {
        editor.resize(604, 379);
        editor.show();
        shown = std::make_unique<QSignalSpy>(&view(), &PreviewView::pageShown);
        editor.SetData(EditedObject(style));
    }
    PreviewView &view() { return child<PreviewView>(editor, "wbrBrowser"); }
    QCheckBox &custom() { return child<QCheckBox>(editor, "chkDefault"); }
    ColorButton &colour(int index)
    {
        return child<ColorButton>(editor, QStringLiteral("cmdColor%1").arg(index).toLatin1().constData());
    }
    ScrollbarSample &sample() { return child<ScrollbarSample>(editor, "scrollbarSample"); }
    QList<Load> loads() const
    {
        QList<Load> list;
        for (const QList<QVariant> &signal : *shown)
            list << signal.at(0).value<Load>();
        return list;
    }

    // The order of declaration matters: scope needs a living prompter, and the editor is destroyed
    // before both. The spy goes first of all, ahead of the view it listens to.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    ScrollbarStyleEditor editor;
    std::unique_ptr<QSignalSpy> shown;
};

TEST_F(ScrollbarStyleEditorTest, OpeningShowsThePageOnceWithTheStoredColours)
{
    ScrollbarStyle style;
    // True means that the style's own colours are in use, whatever the name suggests: it ticks
    // chkDefault and gives the page of Text(true, ...).
    style.setDefault(true);
    style.setFace(Chosen[0]);
    style.setArrow(Chosen[1]);
    style.setTrack(Chosen[2]);
    style.setShadow(Chosen[3]);
    style.setHighLight(Chosen[4]);
    style.setLight3d(Chosen[5]);
    style.setDarkShadow(Chosen[6]);
    open(style);
    // Seven colours and the check box are filled in, yet the page may load just once.
    EXPECT_EQ(loads(), QList<Load>{Load::Navigate});
    EXPECT_EQ(shownPage(view()), ScrollbarPreviewPage::Text(true, Chosen));
    EXPECT_TRUE(PreviewFolder::process().holds(view().location()));
    EXPECT_TRUE(sample().isVisible());
    EXPECT_EQ(sample().colours(), Chosen);
    // The sample bar is drawn in them: the face of the thumb and buttons,
    // the track below the thumb.
    const QImage drawn = sample().grab().toImage();
    // The positions are device pixels and assume a display scale of 1. The upper button covers
    // pixels 0 to 16 both ways, and 20 pixels from the bottom stays clear of a lower button of
    // that size. Shadow and highlight are covered by colours() above.
    EXPECT_EQ(drawn.pixelColor(8, 8), ToQColor(Chosen[1])) << "the up arrow";
    EXPECT_EQ(drawn.pixelColor(3, 3), ToQColor(Chosen[0])) << "the button's face";
    EXPECT_EQ(drawn.pixelColor(0, 0), ToQColor(Chosen[5])) << "its outer light edge";
    EXPECT_EQ(drawn.pixelColor(16, 16), ToQColor(Chosen[6])) << "its outer dark edge";
    EXPECT_EQ(drawn.pixelColor(8, drawn.height() - 20), ToQColor(Chosen[2])) << "the track";
}

TEST_F(ScrollbarStyleEditorTest, AColourClickTurnsTheColoursOnEvenWhenThePickerIsClosed)
{
    ScrollbarStyle style;
    open(style);
    EXPECT_FALSE(custom().isChecked());
    EXPECT_FALSE(shownPage(view()).contains(QStringLiteral("scrollbar-")));
    EXPECT_EQ(sample().colours(), ScrollbarSample::PlainColours());

    // Queued before the click, because the picker opens and closes during it. The cancelled picker
    // leaves the shadow at the style's initial #808080, and the single Refresh comes from the box
    // being ticked.
    scriptColourCancelled(prompter);
    colour(3).click();
    EXPECT_TRUE(custom().isChecked());
    EXPECT_TRUE(shownPage(view()).contains(QStringLiteral("scrollbar-shadow-color:#808080;")));
    EXPECT_EQ(loads(), (QList<Load>{Load::Navigate, Load::Refresh})) << "ticking shows the colours";

    scriptSwatch(prompter, RGBColour(0xFF, 0, 0));
    // The box is already ticked, so this one further Refresh is due to the new colour alone.
    colour(6).click();
    EXPECT_TRUE(shownPage(view()).contains(QStringLiteral("scrollbar-darkshadow-Color:#FF0000;}")));
    EXPECT_EQ(loads(), (QList<Load>{Load::Navigate, Load::Refresh, Load::Refresh}));

    custom().click();
    EXPECT_FALSE(shownPage(view()).contains(QStringLiteral("scrollbar-")));
    EXPECT_EQ(sample().colours(), ScrollbarSample::PlainColours());

    // Switching the colours off hides them but does not discard them: the red chosen above is
    // still stored, next to Default() being false.
    editor.GetData(EditedObject(style));
    EXPECT_FALSE(style.Default());
    EXPECT_EQ(style.DarkShadow(), RGBColour(0xFF, 0, 0));
    EXPECT_EQ(style.Shadow(), Colour(0x808080));
}

TEST_F(ScrollbarStyleEditorTest, Screenshot)
{
    ScrollbarStyle style;
    style.setDefault(true);
    // Highlight and 3D light are not set here, so the picture shows them with the style's initial
    // colours.
    style.setFace(RGBColour(0x9D, 0xB9, 0xD9));
    style.setTrack(RGBColour(0xE8, 0xEF, 0xF7));
    style.setArrow(RGBColour(0x1F, 0x4E, 0x8C));
    style.setShadow(RGBColour(0x5A, 0x7E, 0xA8));
    style.setDarkShadow(RGBColour(0x1F, 0x4E, 0x8C));
    open(style);
    editor.setTexts(QStringLiteral("Stile barra di scorrimento"),
                    QStringLiteral("Le opzioni presenti in questa sezione consentono di modificare lo stile della "
                                   "barra di scorrimento."));
    screenshot(editor, QStringLiteral("scrollbar-style-editor"));
}

} // namespace
