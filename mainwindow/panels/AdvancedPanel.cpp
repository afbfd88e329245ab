/*
 * Fills panel 13 with its buttons and leads a click to an editor. The constructor walks one table
 * of captions, places and emblems, builds a QxButton for each row and connects it with the row's
 * index. That index ties the rest together: it is the button's slot in m_buttons, the argument of
 * qxbAdvanced_Click and the case in EditedBy that picks the part of the site to edit. A click
 * first stores the panel's data through the wizard, and the editor opens only when that succeeds
 * and a site is open.
 */
#include "AdvancedPanel.h"

#include "AdvancedPictures.h"
#include "EditedObject.h"
#include "HostedEditor.h"
#include "PanelWizard.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "Site.h"
#include "Twips.h"

#include <QLabel>

namespace {

using AdvancedPictures::Emblem;

// Both colours are greys with three equal bytes, so they read the same whichever end red is on.
constexpr Colour CaptionColor = 0x00333333;
constexpr Colour CaptionDisabledColor = 0x00C0C0C0;

struct AdvancedButton
{
    // Must be unique and from 0 to 7: it is the slot in m_buttons, and a slot left out would stay
    // null for button() to dereference. It is not the row's position; the fourth row has index 5.
    int index;
    const char *caption;
    QRect twips;
    Emblem emblem;
};

// In the order of the panel's two rows, each with the index of its editor.
const std::array<AdvancedButton, AdvancedPanel::ButtonCount> advancedButtons{{
    {0, "Menu primo livello", {1380, 1500, 1260, 1260}, Emblem::MainMenu},
    {1, "Menu a comparsa", {3120, 1500, 1260, 1260}, Emblem::PopUpMenu},
    {2, "Sotto menu", {4860, 1500, 1260, 1260}, Emblem::SubMenu},
    {5, "Barra di scorrimento", {6600, 1500, 1500, 1260}, Emblem::ScrollBar},
    {3, "Collegamenti", {1380, 3120, 1260, 1260}, Emblem::Links},
    {4, "Titolo delle pagine", {3060, 3120, 1320, 1260}, Emblem::PageTitle},
    {6, "Pagina Intro", {4860, 3120, 1260, 1260}, Emblem::IntroPage},
    {7, "Area Riservata", {6660, 3120, 1260, 1260}, Emblem::Reserved},
}};

} // namespace

AdvancedPanel::AdvancedPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::Advanced, wizard, parent)
{
    for (const AdvancedButton &each : advancedButtons) {
        auto *button = new QxButton(this);
        button->setObjectName(QStringLiteral("qxbAdvanced%1").arg(each.index));
        place(*button, each.twips);
        // Read after place, so that the pictures are drawn at the button's final size.
        const QSize size = button->size();
        const FramePictures::ButtonLooks looks = AdvancedPictures::Button(each.emblem, size);
        // The pressed look reuses the hover picture. The caption begins EmblemHeight pixels down,
        // just under the emblem, and spans the full width; the position is converted because these
        // properties are in twips.
        button->ReadProperties({{QStringLiteral("Style"), QxButton::FlatStyle},
                                {QStringLiteral("Caption"), QString::fromUtf8(each.caption)},
                                {QStringLiteral("BackColor"), uint(HostedEditor::EditorBackColor)},
                                {QStringLiteral("ForeColor"), uint(CaptionColor)},
                                {QStringLiteral("DisabledColor"), uint(CaptionDisabledColor)},
                                {QStringLiteral("MouseIcon"), QStringLiteral("CUR_Hand")},
                                {QStringLiteral("ImageUp"), looks.up},
                                {QStringLiteral("ImageOver"), looks.over},
                                {QStringLiteral("ImageDown"), looks.over},
                                {QStringLiteral("ImageDisabled"), looks.disabled},
                                {QStringLiteral("TextX"), 0},
                                {QStringLiteral("TextY"), PixelToTwips(AdvancedPictures::EmblemHeight)},
                                {QStringLiteral("TextWidth"), each.twips.width()},
                                {QStringLiteral("TextDelta"), 0}});
        button->label().setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        connect(button, &QxButton::Click, this, [this, index = each.index] { qxbAdvanced_Click(index); });
        m_buttons[static_cast<std::size_t>(each.index)] = button;
    }
}

std::optional<EditedObject> AdvancedPanel::EditedBy(int index, Site &site)
{
    switch (index) {
    case 0: return EditedObject(site.MenuMain());
    case 1: return EditedObject(site.MenuLevel());
    case 2: return EditedObject(site.MenuSub());
    case 3: return EditedObject(site.LinkStyle());
    case 4: return EditedObject(site.PagesTitle());
    case 5: return EditedObject(site.ScrollBarStyle());
    case 6: return EditedObject(site.PageIntro());
    case 7: return EditedObject(site.PagesLocked());
    default: return std::nullopt;
    }
}

void AdvancedPanel::qxbAdvanced_Click(int index)
{
    // The order matters: the panel is stored first, and a refusal ends the click before any editor
    // opens. The site is checked before the next statement dereferences it.
    if (!wizard().Panels_GetData(PanelWizard::ExportAction::Run) || wizard().site() == nullptr)
        return;
    if (const std::optional<EditedObject> edited = EditedBy(index, *wizard().site()))
        wizard().OpenEditor(*edited);
}
