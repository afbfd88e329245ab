/*
 * Edits a picture gallery in two panels, one for its list of pictures and one for its settings
 * with a preview. LoadControls fills the controls from the working copy and then sets m_filled;
 * until then the change handlers neither draw the preview nor tick the background box.
 * DrawBrowserPreview reads the controls, not the copy, and shows either a plain box or a rendered
 * button as the background, with the thumbnail box above it. StoreControls writes the settings
 * back.
 */
#include "GalleryEditor.h"

#include "Button3DWidget.h"
#include "ButtonStyleLists.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "NumberBox.h"
#include "Page.h"
#include "PictureItems.h"
#include "PictureListPanel.h"
#include "PreviewPicture.h"
#include "StyleEditorControls.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace StyleEditorControls;
using PicturePreviews::ButtonLook;

// Places in twips of the editor (the panels begin 525 twips down).
const QRect previewFrameTwips(4890, 1185, 4215, 4815);

const QRect optionsFrameTwips(120, 1185, 4395, 2925);
const QRect cellFrameTwips(120, 4230, 4395, 1620);
const QRect previewFrameOfCellTwips(4680, 1185, 4425, 2775);
const QRect lookFrameTwips(4680, 4080, 4425, 1770);
const QRect previewTwips(5475, 1500, 2835, 2295);

constexpr int FieldHeight = 315;
constexpr int NumberWidth = 900;
constexpr int ColourWidth = 735;
const QRect perRowLabelTwips(300, 1515, 2460, FieldHeight);
const QRect perRowTwips(2880, 1515, NumberWidth, FieldHeight);
const QRect popUpTwips(300, 1935, 4080, 255);
constexpr int PopLabelLeft = 540;
constexpr int PopLabelWidth = 2220;
constexpr int PopFieldLeft = 2880;
// The rows are 420 twips apart. The last ends at 3615 + 315 = 3930, inside the options frame,
// whose bottom is at 1185 + 2925 = 4110.
constexpr int PopTops[] = {2355, 2775, 3195, 3615};
const QRect marginLabelTwips(300, 4560, 2460, FieldHeight);
const QRect marginTwips(2880, 4560, NumberWidth, FieldHeight);
const QRect backLabelTwips(300, 4980, 2460, FieldHeight);
const QRect backTwips(2880, 4980, ColourWidth, FieldHeight);
const QRect titleLabelTwips(300, 5400, 2460, FieldHeight);
const QRect titleTwips(2880, 5400, ColourWidth, FieldHeight);
const QRect backImageTwips(4860, 4290, 4080, 255);
constexpr int LookLabelLeft = 4860;
constexpr int LookLabelWidth = 1020;
constexpr int LookListLeft = 5880;
constexpr int LookListWidth = 3105;
// The last row ends at 5475 + 315 = 5790, above the look frame's bottom at 4080 + 1770 = 5850.
constexpr int LookTops[] = {4635, 5055, 5475};

// The background picture of the preview, as the build's is styled apart
// from its caption.
constexpr qint16 Light = 0;
constexpr qint16 Corner = 30;
constexpr qint16 Gradient = 1;
constexpr qint16 CentredCaption = 1;

QRect popLabel(int k)
{
    return {PopLabelLeft, PopTops[k], PopLabelWidth, FieldHeight};
}

QRect popField(int k, int width)
{
    return {PopFieldLeft, PopTops[k], width, FieldHeight};
}

NumberBox *numberBox(QWidget &panel, const QString &name, const QRect &twips, int low, int high)
{
    auto *box = new NumberBox(name, &panel);
    box->setGeometry(TwipsToPixels(twips));
    box->setRange(low, high);
    return box;
}

QList<int> allShapes()
{
    QList<int> codes;
    // The codes run from 0 to MaxShape without a gap because LoadControls and StoreControls use
    // the list's index as the shape code.
    for (int code = 0; code <= GalleryObject::MaxShape; ++code)
        codes.append(code);
    return codes;
}

// Brings a stored value into a list's range: 12 in a list of ten entries (last is 9) chooses entry
// 9. last must not be negative, since std::clamp needs its low bound to be no higher than its high
// one.
int clampedIndex(int value, int last)
{
    return std::clamp(value, 0, last);
}

} // namespace

GalleryEditor::GalleryEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
    , m_renderer(&PicturePreviews::ApplyButtonLook)
{
    QWidget &list = addPanel(QStringLiteral("Elenco"), FirstHelpLine + ObjType());
    addPanel(QStringLiteral("Impostazioni"), SecondHelpLine);
    m_pictures = new PictureListPanel(list, previewFrameTwips, this);
    m_pictures->setPropertiesAction([this](int row) { return PictureProperties(row); });
    // This looks up the settings panel, so both panels must have been added before it runs.
    buildSettingsPanel();
}

// The body runs before the base classes delete the child widgets, so m_button still exists here.
GalleryEditor::~GalleryEditor()
{
    // The rendered picture goes with the editor.
    m_button->cleanUp();
}

// Builds the settings panel in an order that matters: the lists are filled before their signals
// are connected, and the margin box, the button and the thumbnail exist before PlaceThumbnailBox()
// uses them.
void GalleryEditor::buildSettingsPanel()
{
    QWidget &settings = panel(SettingsPanel);
    DrawFrame(settings, optionsFrameTwips, QStringLiteral("Opzioni"));
    DrawFrame(settings, cellFrameTwips, QStringLiteral("Miniatura"));
    DrawFrame(settings, previewFrameOfCellTwips, QStringLiteral("Anteprima"));
    DrawFrame(settings, lookFrameTwips, QString());

    Label(settings, QStringLiteral("Miniature per riga:"), perRowLabelTwips);
    m_perRow = numberBox(settings, QStringLiteral("ImagePerRow"), perRowTwips, GalleryObject::MinImagePerRow,
                         GalleryObject::MaxImagePerRow);
    m_popUp = CheckBox(settings, QStringLiteral("Crea collegamento all'immagine ingrandita"),
                       QStringLiteral("chkCreatePopUp"), popUpTwips);
    const char *const popCaptions[] = {"Larghezza:", "Altezza:", "Colore sfondo:", "Colore testo:"};
    for (int k = 0; k < 4; ++k) {
        m_popLabels[static_cast<std::size_t>(k)] = Label(settings, QString::fromUtf8(popCaptions[k]), popLabel(k));
        m_popLabels[static_cast<std::size_t>(k)]->setObjectName(QStringLiteral("lblPopUp%1").arg(k));
    }
    m_popWidth = numberBox(settings, QStringLiteral("PopWidth"), popField(0, NumberWidth), GalleryObject::MinPopWidth,
                           GalleryObject::MaxPopWidth);
    m_popHeight = numberBox(settings, QStringLiteral("PopHeight"), popField(1, NumberWidth),
                            GalleryObject::MinPopHeight, GalleryObject::MaxPopHeight);
    m_popBack = ColourButton(settings, QStringLiteral("cmdPopBgColor"), popField(2, ColourWidth));
    m_popText = ColourButton(settings, QStringLiteral("cmdPopTxtColor"), popField(3, ColourWidth));

    Label(settings, QStringLiteral("Margine laterale:"), marginLabelTwips);
    m_margin = numberBox(settings, QStringLiteral("BorderWidth"), marginTwips, GalleryObject::MinBorderWidth,
                         GalleryObject::MaxBorderWidth);
    Label(settings, QStringLiteral("Colore sfondo:"), backLabelTwips);
    m_back = ColourButton(settings, QStringLiteral("cmdBackColor"), backTwips);
    Label(settings, QStringLiteral("Colore titolo:"), titleLabelTwips);
    m_title = ColourButton(settings, QStringLiteral("cmdDescription"), titleTwips);

    m_backImage = CheckBox(settings, QStringLiteral("Crea sfondo come immagine"), QStringLiteral("chkBackImage"),
                           backImageTwips);
    const char *const lookCaptions[] = {"Forma:", "Aspetto:", "Stile bordo:"};
    const char *const lookNames[] = {"cboShape", "cboStyle", "cboBorder"};
    // One index k ties together the caption, the object name, the row and the list, so the three
    // assignments after the loop must keep the order of shape, style and border.
    std::array<QComboBox *, 3> lists{};
    for (int k = 0; k < 3; ++k) {
        Label(settings, QString::fromUtf8(lookCaptions[k]), {LookLabelLeft, LookTops[k], LookLabelWidth, FieldHeight});
        lists[static_cast<std::size_t>(k)] = List(settings, QString::fromLatin1(lookNames[k]),
                                                  {LookListLeft, LookTops[k], LookListWidth, FieldHeight});
    }
    m_shape = lists[0];
    m_style = lists[1];
    m_border = lists[2];
    // An empty combo box selects its first entry when it is filled and reports the change; no
    // handler is connected yet to take it for a choice.
    ButtonStyleLists::FillShapeList(*m_shape, allShapes());
    ButtonStyleLists::FillStyleList(*m_style);
    ButtonStyleLists::FillBorderList(*m_border);

    // The preview: the plain box and the background picture in one place,
    // the thumbnail above both.
    m_preview = new PreviewPicture(PicturePreviews::WindowColor, &settings);
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setGeometry(TwipsToPixels(previewTwips));
    m_button = new Button3DWidget(&settings);
    m_button->setObjectName(QStringLiteral("btnPreview"));
    m_button->setGeometry(TwipsToPixels(previewTwips));
    // It shares the plain box's rectangle, so it stays hidden until DrawBrowserPreview() decides
    // which of the two is seen.
    m_button->setVisible(false);
    m_thumbnail = new QWidget(&settings);
    m_thumbnail->setObjectName(QStringLiteral("picInnerFrm"));
    // A plain child widget paints no background of its own; without this the palette colour set
    // below would not show.
    m_thumbnail->setAutoFillBackground(true);
    QPalette palette = m_thumbnail->palette();
    palette.setColor(QPalette::Window, ToQColor(PicturePreviews::ThumbnailColor));
    m_thumbnail->setPalette(palette);
    m_thumbnail->raise();
    PlaceThumbnailBox();

    connect(m_margin, &NumberBox::valueChanged, this, &GalleryEditor::PlaceThumbnailBox);
    // toggled is sent for changes made by code too, so the handler also runs when lookChosen(),
    // shapeChosen() or LoadControls changes the box.
    connect(m_backImage, &QCheckBox::toggled, this, &GalleryEditor::backImageClicked);
    connect(m_style, &QComboBox::currentIndexChanged, this, &GalleryEditor::lookChosen);
    connect(m_border, &QComboBox::currentIndexChanged, this, &GalleryEditor::lookChosen);
    connect(m_shape, &QComboBox::currentIndexChanged, this, &GalleryEditor::shapeChosen);
    connect(m_popUp, &QCheckBox::toggled, this, &GalleryEditor::popUpClicked);
    connect(m_back, &QPushButton::clicked, this, &GalleryEditor::pickBackColour);
    connect(m_title, &QPushButton::clicked, this, &GalleryEditor::pickTitleColour);
    // The preview shows neither of the pop-up colours, so nothing is redrawn whatever the picker
    // answers.
    for (ColorButton *each : {m_popBack, m_popText}) {
        connect(each, &QPushButton::clicked, this, [this, each] {
            (void)PickColor(dialogOwner(), *each, ColorPicker::InvisibleEntry::Hidden, each->BackColor());
        });
    }
    // toggled comes only with a change. Loading a gallery without pop-ups leaves the box unticked
    // and sends nothing, so the fields are disabled here to begin with.
    popUpClicked();

    // Qt's tab order is built pair by pair, each call starting from the widget the one before
    // ended on; a new control has to be linked into this chain at its place.
    setTabOrder(&m_perRow->box(), m_popUp);
    setTabOrder(m_popUp, &m_popWidth->box());
    setTabOrder(&m_popWidth->box(), &m_popHeight->box());
    setTabOrder(&m_popHeight->box(), m_popBack);
    setTabOrder(m_popBack, m_popText);
    setTabOrder(m_popText, &m_margin->box());
    setTabOrder(&m_margin->box(), m_back);
    setTabOrder(m_back, m_title);
    setTabOrder(m_title, m_backImage);
    setTabOrder(m_backImage, m_shape);
    setTabOrder(m_shape, m_style);
    setTabOrder(m_style, m_border);
}

// ------------------------------------------------------------ the protocol

void GalleryEditor::LoadControls()
{
    GalleryObject &gallery = copy();
    m_pictures->setItems(std::make_unique<PictureItemsOf<GalleryItem>>(gallery.ListItem()));
    // The background colour is loaded before the background box is ticked. Ticking runs
    // backImageClicked(), which replaces NoColor by the window colour; the other way round, the
    // colour loaded afterwards would undo that.
    SetColorButton(*m_back, gallery.BackColor());
    SetColorButton(*m_title, gallery.DescriptionColor());
    m_perRow->setValue(gallery.ImagePerRow());
    m_margin->setValue(gallery.BorderWidth());
    m_backImage->setChecked(gallery.BackImage());
    // An index outside the list would leave the combo box with no selection, so a stored value out
    // of range takes the nearest entry.
    m_shape->setCurrentIndex(clampedIndex(gallery.Shape(), m_shape->count() - 1));
    m_style->setCurrentIndex(clampedIndex(gallery.Style(), m_style->count() - 1));
    m_border->setCurrentIndex(clampedIndex(gallery.Border(), m_border->count() - 1));
    m_popUp->setChecked(gallery.CreatePopUp());
    m_popWidth->setValue(gallery.PopWidth());
    m_popHeight->setValue(gallery.PopHeight());
    SetColorButton(*m_popBack, gallery.PopBgColor());
    SetColorButton(*m_popText, gallery.PopTxtColor());
    m_filled = true;
    // The margin box reports only a changed value, so the thumbnail is placed here even when the
    // loaded margin equals the one already shown.
    PlaceThumbnailBox();
    DrawBrowserPreview();
}

// Writes the settings to the working copy. The list of pictures is not written here, only asked
// whether it is empty: a gallery without pictures answers false, though its settings are stored.
bool GalleryEditor::StoreControls()
{
    GalleryObject &gallery = copy();
    gallery.setImagePerRow(static_cast<qint16>(m_perRow->value()));
    gallery.setBorderWidth(static_cast<qint16>(m_margin->value()));
    gallery.setPopWidth(static_cast<qint16>(m_popWidth->value()));
    gallery.setPopHeight(static_cast<qint16>(m_popHeight->value()));
    gallery.setBackColor(m_back->BackColor());
    gallery.setDescriptionColor(m_title->BackColor());
    gallery.setPopBgColor(m_popBack->BackColor());
    gallery.setPopTxtColor(m_popText->BackColor());
    gallery.setBackImage(m_backImage->isChecked());
    gallery.setCreatePopUp(m_popUp->isChecked());
    // A combo box without a selection has index -1, which is stored as 0.
    gallery.setShape(static_cast<qint16>(std::max(0, m_shape->currentIndex())));
    gallery.setStyle(static_cast<qint16>(std::max(0, m_style->currentIndex())));
    gallery.setBorder(static_cast<qint16>(std::max(0, m_border->currentIndex())));
    return !gallery.ListItem().empty();
}

void GalleryEditor::RefreshPanel(int k)
{
    // DrawBrowserPreview() does nothing while the panel is hidden, so changes made meanwhile are
    // drawn from here.
    if (k == SettingsPanel)
        DrawBrowserPreview();
}

// ---------------------------------------------------------------- preview

void GalleryEditor::DrawBrowserPreview()
{
    // Only the settings panel shows the preview.
    if (!m_filled || panel(SettingsPanel).isHidden())
        return;
    const bool asPicture = m_backImage->isChecked();
    const Colour back = m_back->BackColor();
    const Colour title = m_title->BackColor();
    if (asPicture) {
        // Redrawing is held off until the whole look is applied, and must be switched on again
        // after the renderer has run.
        m_button->setRedraw(false);
        ButtonLook look;
        // The button's own transparent colour is handed back to it, so applying the look leaves it
        // as it was.
        look.transparentColor = m_button->transparentColor();
        look.backColor = back;
        // The colours under the mouse equal the normal ones, here and for the caption, so pointing
        // at the preview does not change its colours.
        look.backOverColor = back;
        look.swapColor = false;
        look.shape = static_cast<qint16>(std::max(0, m_shape->currentIndex()));
        look.style = static_cast<qint16>(std::max(0, m_style->currentIndex()));
        look.border = static_cast<qint16>(std::max(0, m_border->currentIndex()));
        look.light = Light;
        look.corner = Corner;
        look.gradient = Gradient;
        look.caption = GetResText(ButtonCaptionText);
        look.font = PicturePreviews::CaptionFont();
        look.fontColor = title;
        look.fontOverColor = title;
        look.align = CentredCaption;
        look.fontStyle = 0;
        look.antiAlias = false;
        m_renderer(m_button->control(), look);
        m_button->setRedraw(true);
    } else {
        PicturePreviews::DrawGalleryBox(*m_preview, m_margin->value(), back, title, GetResText(CaptionText));
    }
    // The two backgrounds lie in the same place, so exactly one of them is made visible.
    m_preview->setVisible(!asPicture);
    m_button->setVisible(asPicture);
    m_thumbnail->raise();
}

void GalleryEditor::PlaceThumbnailBox()
{
    // The button's geometry serves for both backgrounds, as they were given the same rectangle,
    // and it holds while the button is hidden.
    m_thumbnail->setGeometry(PicturePreviews::ThumbnailBox(m_button->geometry(), m_margin->value()));
}

// ---------------------------------------------------------- the frame look

void GalleryEditor::backImageClicked()
{
    // A background picture always has a colour.
    if (m_backImage->isChecked() && m_back->BackColor() == NoColor)
        SetColorButton(*m_back, PicturePreviews::WindowColor);
    DrawBrowserPreview();
}

// Shape, style and border are used only by the background picture, so choosing one ticks its box.
// If the box was already ticked no toggled signal follows, and the draw at the end is what shows
// the new look.
void GalleryEditor::lookChosen()
{
    if (m_filled)
        m_backImage->setChecked(true);
    DrawBrowserPreview();
}

void GalleryEditor::shapeChosen()
{
    // The button is hidden while its shape changes; DrawBrowserPreview() shows it again when the
    // background box is ticked.
    m_button->setVisible(false);
    if (m_filled)
        m_backImage->setChecked(true);
    DrawBrowserPreview();
    // The focus goes to the list only once the editor is filled, so the first load does not take
    // it.
    if (m_filled)
        m_shape->setFocus();
}

void GalleryEditor::popUpClicked()
{
    const bool on = m_popUp->isChecked();
    for (QLabel *each : m_popLabels)
        each->setEnabled(on);
    // The list's type is spelled out because the pointers are of different classes, from which a
    // range-for could not deduce one element type.
    for (QWidget *each : std::initializer_list<QWidget *>{m_popWidth, m_popHeight, m_popBack, m_popText})
        each->setEnabled(on);
}

void GalleryEditor::pickBackColour()
{
    // The invisible colour is offered only for the plain box, which keeps the rule of
    // backImageClicked() that a background picture has a colour.
    const auto invisible =
        m_backImage->isChecked() ? ColorPicker::InvisibleEntry::Hidden : ColorPicker::InvisibleEntry::Shown;
    if (PickColor(dialogOwner(), *m_back, invisible, m_back->BackColor()))
        DrawBrowserPreview();
}

void GalleryEditor::pickTitleColour()
{
    if (PickColor(dialogOwner(), *m_title, ColorPicker::InvisibleEntry::Hidden, m_title->BackColor()))
        DrawBrowserPreview();
}

// ---------------------------------------------------------------- actions

bool GalleryEditor::PictureProperties(int row)
{
    GalleryObject &gallery = copy();
    // A row outside the list, such as -1 for no selection, opens nothing and answers false. The
    // size is cast to int so that the comparison stays signed.
    if (row < 0 || row >= int(gallery.ListItem().size()))
        return false;
    ::Page *page = gallery.Page();
    // The dialog gets the site of the page the gallery is on; a gallery without a page, or whose
    // page has no site, uses the editor's.
    Site &linkSite = page && page->Site() ? *page->Site() : site();
    // The pop-up option comes from the check box, because the copy keeps the old value until
    // StoreControls runs.
    return gallery.ListItem()[static_cast<std::size_t>(row)]->ShowDialog(dialogOwner(), linkSite,
                                                                        m_popUp->isChecked());
}
