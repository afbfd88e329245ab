/*
 * Builds the four panels of the picture editor and carries values between their controls, the
 * working copy of the image object and ImageEditorViews, which prepares the pictures. LoadControls
 * fills the controls from the copy and StoreControls writes them back, while the views read the
 * current state through the ControlSettings callback. Handlers that affect a picture tell the
 * views what changed and then call syncViews, which brings places, sizes and failure texts back
 * into the widgets. m_built holds syncViews off until all panels exist, and m_cropEventsOn stops
 * the size boxes it fills from answering as if the user had typed.
 */
#include "ImageEditor.h"

#include "AppError.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "CropArea.h"
#include "ErrorWords.h"
#include "ImagingGuard.h"
#include "ImagingView.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "NumberBox.h"
#include "Page.h"
#include "Prompter.h"
#include "QxSlider.h"
#include "UiTexts.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The panels and the help line each shows under the title.
constexpr int GeneralHelpLine = 6051;
constexpr int CropHelpLine = 6151;
// Border's line is numbered before that of Filters, though its panel is added after it, so a help
// line cannot be worked out from the panel's place.
constexpr int BorderHelpLine = 6152;
constexpr int FiltersHelpLine = 6153;

// UI texts.
constexpr int ChooseTitleText = 3008;
constexpr int PictureFilesText = 3009;
constexpr int WidthText = 3120;
constexpr int HeightText = 3121;

constexpr int QualityStep = 10;
constexpr Colour White = 0x00FFFFFF;

using Views = ImageEditorViews;

// ---- General: places in twips of the editor
const QRect fileLabelTwips(0, 1140, 4440, 255);
const QRect fileBoxTwips(0, 1410, 3960, 315);
const QRect chooseTwips(4020, 1395, 420, 345);
const QRect descriptionLabelTwips(0, 1860, 4440, 255);
const QRect descriptionBoxTwips(0, 2130, 4440, 315);
const QRect linkLabelTwips(0, 2580, 4440, 255);
const QRect linkBoxTwips(0, 2850, 3960, 315);
const QRect linkButtonTwips(4020, 2835, 420, 345);
const QRect optionsFrameTwips(0, 3390, 4440, 1500);
const QRect qualityLabelTwips(240, 3795, 2700, 255);
const QRect qualityBoxTwips(3060, 3750, 900, 315);
const QRect toolbarBoxTwips(240, 4260, 4140, 420);

// ---- Crop: the column right of the view area
const QRect sourceFrameTwips(7320, 900, 1860, 840);
const QRect sourceWidthTwips(7440, 1170, 1680, 225);
const QRect sourceHeightTwips(7440, 1425, 1680, 225);
const QRect cropFrameTwips(7320, 1830, 1860, 1080);
// Index 0 is the width and 1 the height, as in m_cropSize.
const std::array<QRect, 2> cropLabelTwips{QRect(7440, 2130, 870, 255), QRect(7440, 2520, 870, 255)};
const std::array<QRect, 2> cropBoxTwips{QRect(8340, 2085, 780, 315), QRect(8340, 2475, 780, 315)};
const QRect reflectFrameTwips(7320, 3000, 1860, 840);
const std::array<QRect, 2> reflectBoxTwips{QRect(7440, 3255, 1680, 255), QRect(7440, 3510, 1680, 255)};
const QRect rotateFrameTwips(7320, 3930, 1860, 1890);
constexpr int RotateOptionTop = 4185;
// Four options from 4185 end at 4185 + 3 * 270 + 255 = 5250, just above the angle box at 5340. A
// fifth would run into it.
constexpr int RotateOptionPitch = 270;
const QRect angleBoxTwips(7440, 5340, 780, 315);
const QRect angleLabelTwips(8310, 5385, 780, 255);

// ---- Filters
const QRect adjustFrameTwips(7305, 900, 1875, 4320);
constexpr int SliderLeft = 7365;
constexpr int SliderWidth = 1740;
constexpr int SliderTop = 1110;
// Six sliders from 1110 end at 1110 + 6 * 675 = 5160, still inside the frame, which ends at 5220.
constexpr int SliderPitch = 675;
const QRect effectsFrameTwips(7305, 5280, 1875, 1155);
constexpr int EffectTop = 5535;
constexpr int EffectPitch = 270;

// ---- Border
const QRect settingsFrameTwips(7305, 900, 1875, 1560);
const QRect styleLabelTwips(7425, 1170, 1680, 255);
const QRect styleListTwips(7425, 1440, 1680, 315);
const QRect colourLabelTwips(7425, 1950, 840, 255);
const QRect colourButtonTwips(8280, 1890, 780, 345);
const QRect widthFrameTwips(7305, 2580, 1875, 1110);
const QRect outerLabelTwips(7425, 2880, 840, 255);
const QRect outerBoxTwips(8280, 2835, 780, 315);
const QRect innerLabelTwips(7425, 3270, 840, 255);
const QRect innerBoxTwips(8280, 3225, 780, 315);

// The caption is UTF-8 and is decoded when the slider is built. The order of the entries is the
// slider index that LoadControls and ControlSettings rely on, so all three must change together.
struct SliderSetup
{
    const char *caption;
    int minimum;
    int maximum;
    int start;
};
// [qxsFilter(0) .. qxsFilter(5)]
const std::array<SliderSetup, 6> sliderSetups{{
    {"Luminosità", -100, 100, 0},
    {"Contrasto", -100, 100, 0},
    {"Rosso", -255, 255, 0},
    {"Verde", -255, 255, 0},
    {"Blu", -255, 255, 0},
    {"Sfocatura", 1, 10, 1},
}};

// Positions in m_effects, which must agree with the order of the captions in buildFiltersPanel.
constexpr int BlackWhiteEffect = 0;
constexpr int SepiaEffect = 1;
constexpr int SharpenEffect = 2;

// The styles that keep the chosen colour; the others make it white.
bool keepsColour(int style)
{
    // A list without a selection gives -1, which is none of these styles and so counts as not
    // keeping the colour; borderStyleChosen therefore tests for it first.
    return style == ImageBorder::NoBorder || style == ImageBorder::Raised || style == ImageBorder::Sunken;
}

bool hasInnerWidth(int style)
{
    // For -1 the answer is true, so the inner width stays open for a style the list does not know.
    return style != ImageBorder::Coloured && style != ImageBorder::Bricks;
}

bool offersNoColour(int style)
{
    return style == ImageBorder::Raised || style == ImageBorder::Sunken;
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    // Without this QLabel guesses the format and could read text that looks like markup as rich
    // text.
    made->setTextFormat(Qt::PlainText);
    return made;
}

} // namespace

// The views get a callback instead of values, so whatever they prepare is based on the controls as
// they stand at that moment. The callback reads widgets of several panels and can be used once
// those are built.
ImageEditor::ImageEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
    , m_views([this] { return ControlSettings(); })
{
    // The panels are added before they are filled, because each build method puts its widgets on
    // an existing panel.
    addPanel(QStringLiteral("Generale"), GeneralHelpLine);
    addPanel(QStringLiteral("Taglio"), CropHelpLine);
    addPanel(QStringLiteral("Filtri"), FiltersHelpLine);
    addPanel(QStringLiteral("Bordo"), BorderHelpLine);
    buildGeneralPanel();
    buildCropPanel();
    buildFiltersPanel();
    buildBorderPanel();
    // Set after the last panel is built: syncViews and RefreshPanel reach into widgets of all
    // panels, and signals sent during the building would otherwise meet pointers not yet set.
    // ShowPanel comes after it for the same reason.
    m_built = true;
    ShowPanel(Views::GeneralPanel);
}

ImageEditor::~ImageEditor() = default;

// ------------------------------------------------------------------ building

void ImageEditor::buildGeneralPanel()
{
    QWidget &general = panel(Views::GeneralPanel);
    auto *fileLabel = label(QStringLiteral("Immagine:"), &general);
    placeOnPanel(Views::GeneralPanel, *fileLabel, fileLabelTwips);
    m_file = new PathBox(&general);
    m_file->setObjectName(QStringLiteral("txtObjImage"));
    placeOnPanel(Views::GeneralPanel, *m_file, fileBoxTwips);
    fileLabel->setBuddy(m_file);
    connect(m_file, &PathBox::cleared, this, &ImageEditor::LoadPreview);
    m_file->takeTypedPaths();
    // A typed path goes through takeTypedPath, which refuses relative names before anything is
    // loaded.
    connect(m_file, &PathBox::pathTyped, this, &ImageEditor::takeTypedPath);
    m_choose = new QPushButton(QStringLiteral("..."), &general);
    m_choose->setObjectName(QStringLiteral("cmdObjImage"));
    m_choose->setToolTip(QStringLiteral("Scegli..."));
    placeOnPanel(Views::GeneralPanel, *m_choose, chooseTwips);
    connect(m_choose, &QPushButton::clicked, this, &ImageEditor::chooseFile);

    auto *descriptionLabel = label(QStringLiteral("Descrizione:"), &general);
    placeOnPanel(Views::GeneralPanel, *descriptionLabel, descriptionLabelTwips);
    m_description = new QLineEdit(&general);
    m_description->setObjectName(QStringLiteral("txtImgDescr"));
    placeOnPanel(Views::GeneralPanel, *m_description, descriptionBoxTwips);
    descriptionLabel->setBuddy(m_description);
    SelectAllOnFocus(*m_description);
    FilterTextField(*m_description, KeyFilterValidator::MarkupRefused);

    auto *linkLabel = label(QStringLiteral("Collegamento:"), &general);
    placeOnPanel(Views::GeneralPanel, *linkLabel, linkLabelTwips);
    m_link = new QLineEdit(&general);
    m_link->setObjectName(QStringLiteral("txtObjImageLink"));
    // The box just shows the description of the link. The link itself lives in the working copy
    // and is changed through editLink.
    m_link->setReadOnly(true);
    placeOnPanel(Views::GeneralPanel, *m_link, linkBoxTwips);
    linkLabel->setBuddy(m_link);
    m_linkButton = new QPushButton(QStringLiteral("..."), &general);
    m_linkButton->setObjectName(QStringLiteral("cmdLink"));
    placeOnPanel(Views::GeneralPanel, *m_linkButton, linkButtonTwips);
    connect(m_linkButton, &QPushButton::clicked, this, &ImageEditor::editLink);

    DrawFrame(general, optionsFrameTwips, QStringLiteral("Opzioni"));
    auto *qualityLabel = label(QStringLiteral("Livello di compressione JPG:"), &general);
    placeOnPanel(Views::GeneralPanel, *qualityLabel, qualityLabelTwips);
    m_quality = new NumberBox(QStringLiteral("JPGFactor"), &general);
    m_quality->setRange(ImageObject::MinJpgFactor, ImageObject::MaxJpgFactor);
    m_quality->bar().scrollBar().setSingleStep(QualityStep);
    placeOnPanel(Views::GeneralPanel, *m_quality, qualityBoxTwips);
    qualityLabel->setBuddy(&m_quality->box());
    m_toolbar = new QCheckBox(QStringLiteral("Disabilita la Image Toolbar di Internet Explorer"), &general);
    m_toolbar->setObjectName(QStringLiteral("chkImageGallery"));
    placeOnPanel(Views::GeneralPanel, *m_toolbar, toolbarBoxTwips);

    DrawFrame(general, ImageEditorViews::PreviewFrame, QStringLiteral("Anteprima"));
    m_preview = new ImagingView(m_views.preview(), &general);
    m_preview->setObjectName(QStringLiteral("ippPreview"));
    m_preview->setDisplayMode(ImagingView::DisplayMode::Fitted);
    // Hidden until syncViews finds that the views have a preview to show, and gives it its place.
    m_preview->hide();

    // Each call links two widgets, so the second of one call must be the first of the next for the
    // chain to hold. A new control has to be put in between two of these pairs.
    setTabOrder(m_file, m_choose);
    setTabOrder(m_choose, m_description);
    setTabOrder(m_description, m_link);
    setTabOrder(m_link, m_linkButton);
    setTabOrder(m_linkButton, &m_quality->box());
    setTabOrder(&m_quality->box(), m_toolbar);
}

// Prepares the white area behind a panel's picture and a label in the same place for the message
// shown when the picture cannot be prepared. The picture view itself is made by the caller.
QFrame *ImageEditor::addViewArea(int k, const QString &name)
{
    auto *area = new QFrame(&panel(k));
    area->setObjectName(name);
    // Selecting by object name keeps the border and background on this one frame.
    area->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #A0A0A0; }").arg(name));
    placeOnPanel(k, *area, ImageEditorViews::ViewArea);
    // Kept at the bottom, because the picture view and the failure label lie over the same place.
    area->lower();
    auto *failure = new QLabel(&panel(k));
    failure->setObjectName(QStringLiteral("lblViewFailure%1").arg(k));
    failure->setWordWrap(true);
    failure->setAlignment(Qt::AlignCenter);
    placeOnPanel(k, *failure, ImageEditorViews::ViewArea.adjusted(300, 300, -300, -300));
    failure->hide();
    // Panel k uses slot k - 1, as the General panel has no such label. syncViews walks the slots
    // in the order crop, filter, border, so the panel numbers must follow that order.
    m_failureLabels[static_cast<size_t>(k - 1)] = failure;
    return area;
}

void ImageEditor::buildCropPanel()
{
    const int k = Views::CropPanel;
    QWidget &crop = panel(k);
    addViewArea(k, QStringLiteral("shpCrop"));
    m_cropArea = new CropArea(m_views, &crop);
    m_cropArea->hide();
    // A drag changes the rectangle inside the views; syncViews then moves the handles and writes
    // the new size into the boxes.
    connect(m_cropArea, &CropArea::rectangleMoved, this, &ImageEditor::syncViews);

    DrawFrame(crop, sourceFrameTwips, QStringLiteral("Dimensione originale"));
    m_sourceWidth = label(QString(), &crop);
    m_sourceWidth->setObjectName(QStringLiteral("lblSourceW"));
    placeOnPanel(k, *m_sourceWidth, sourceWidthTwips);
    m_sourceHeight = label(QString(), &crop);
    m_sourceHeight->setObjectName(QStringLiteral("lblSourceH"));
    placeOnPanel(k, *m_sourceHeight, sourceHeightTwips);

    DrawFrame(crop, cropFrameTwips, QStringLiteral("Dimensione taglio"));
    const std::array<QString, 2> sizeCaptions{QStringLiteral("Larghezza:"), QStringLiteral("Altezza:")};
    for (int i = 0; i < 2; ++i) {
        auto *caption = label(sizeCaptions[size_t(i)], &crop);
        placeOnPanel(k, *caption, cropLabelTwips[size_t(i)]);
        auto *box = new NumberBox(QStringLiteral("Crop%1").arg(i), &crop);
        // A range of one value and a disabled box stand in until syncViews knows the size of a
        // picture. The signal is connected after this, as cropSizeChanged reads both entries of
        // m_cropSize and they are not filled yet.
        box->setRange(CropGeometry::MinimumCropPixels, CropGeometry::MinimumCropPixels);
        box->setEnabled(false);
        placeOnPanel(k, *box, cropBoxTwips[size_t(i)]);
        caption->setBuddy(&box->box());
        connect(box, &NumberBox::valueChanged, this, &ImageEditor::cropSizeChanged);
        m_cropSize[size_t(i)] = box;
    }

    DrawFrame(crop, reflectFrameTwips, QStringLiteral("Rifletti"));
    const std::array<QString, 2> reflectCaptions{QStringLiteral("Orizzontale"), QStringLiteral("Verticale")};
    for (int i = 0; i < 2; ++i) {
        auto *box = new QCheckBox(reflectCaptions[size_t(i)], &crop);
        box->setObjectName(QStringLiteral("chkFlip%1").arg(i));
        placeOnPanel(k, *box, reflectBoxTwips[size_t(i)]);
        // Horizontal is the mirror and vertical the flip; LoadControls and StoreControls use the
        // same indexes 0 and 1.
        const auto which = i == 0 ? ImageEditorViews::Reflection::Mirror : ImageEditorViews::Reflection::Flip;
        connect(box, &QCheckBox::toggled, this, [this, which] {
            m_views.ReflectionChanged(which, CurrentPanel());
            syncViews();
        });
        m_reflection[size_t(i)] = box;
    }

    DrawFrame(crop, rotateFrameTwips, QStringLiteral("Rotazione"));
    const std::array<QString, 4> rotationCaptions{QStringLiteral("Nessuna"), QStringLiteral("90 gradi"),
                                                  QStringLiteral("270 gradi"), QStringLiteral("Libera")};
    // chosenRotation turns the index straight into a RotationChoice::Option, so the captions must
    // stay in the order of that enumeration.
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(rotationCaptions[size_t(i)], &crop);
        option->setObjectName(QStringLiteral("optRotate%1").arg(i));
        placeOnPanel(k, *option, QRect(7440, RotateOptionTop + i * RotateOptionPitch, 1680, 255));
        // A change of choice toggles two buttons, the old one off and the new one on. Acting on
        // the tick alone runs rotationChosen once.
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                rotationChosen();
        });
        m_rotation[size_t(i)] = option;
    }
    m_angle = new NumberBox(QStringLiteral("Rotate"), &crop);
    m_angle->setRange(RotationChoice::MinFreeAngle, RotationChoice::MaxFreeAngle);
    m_angle->bar().scrollBar().setSingleStep(RotationChoice::FreeAngleStep);
    m_angle->setEnabled(false);
    placeOnPanel(k, *m_angle, angleBoxTwips);
    connect(m_angle, &NumberBox::valueChanged, this, &ImageEditor::rotationChosen);
    auto *degrees = label(QStringLiteral("gradi"), &crop);
    placeOnPanel(k, *degrees, angleLabelTwips);
    // Must come after the loop and the angle box: ticking the button runs rotationChosen, which
    // looks through all the buttons and enables or disables m_angle.
    m_rotation[RotationChoice::NoRotation]->setChecked(true);
}

void ImageEditor::buildFiltersPanel()
{
    const int k = Views::FiltersPanel;
    QWidget &filters = panel(k);
    addViewArea(k, QStringLiteral("shpFilter"));
    m_filterView = new ImagingView(m_views.filter(), &filters);
    m_filterView->setObjectName(QStringLiteral("ippFilter"));
    m_filterView->setBackColor(White);
    m_filterView->hide();

    DrawFrame(filters, adjustFrameTwips, QStringLiteral("Regolazioni"));
    for (int i = 0; i < int(sliderSetups.size()); ++i) {
        const SliderSetup &setup = sliderSetups[size_t(i)];
        auto *slider = new QxSlider(&filters);
        slider->setObjectName(QStringLiteral("qxsFilter%1").arg(i));
        // Set quietly: the range and the start value tick nothing.
        slider->ReadProperties({{QStringLiteral("BackColor"), uint(EditorBackColor)},
                                {QStringLiteral("Caption"), QString::fromUtf8(setup.caption)},
                                {QStringLiteral("Checked"), false},
                                {QStringLiteral("Min"), setup.minimum},
                                {QStringLiteral("Max"), setup.maximum},
                                {QStringLiteral("Value"), setup.start}});
        // Each row is as high as the pitch, so the sliders follow one another without gaps.
        placeOnPanel(k, *slider, QRect(SliderLeft, SliderTop + i * SliderPitch, SliderWidth, SliderPitch));
        connect(slider, &QxSlider::Change, this, [this] {
            m_views.UpdateFilterView();
            syncViews();
        });
        m_sliders[size_t(i)] = slider;
    }

    DrawFrame(filters, effectsFrameTwips, QStringLiteral("Effetti"));
    const std::array<QString, 3> effectCaptions{QStringLiteral("Bianco/nero"), QStringLiteral("Seppia"),
                                                QStringLiteral("Dettaglio")};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QCheckBox(effectCaptions[size_t(i)], &filters);
        box->setObjectName(QStringLiteral("chkEffect%1").arg(i));
        placeOnPanel(k, *box, QRect(7425, EffectTop + i * EffectPitch, 1700, 255));
        // The index tells effectClicked which box was toggled last, which decides between black
        // and white and sepia.
        connect(box, &QCheckBox::toggled, this, [this, i] { effectClicked(i); });
        m_effects[size_t(i)] = box;
    }
}

void ImageEditor::buildBorderPanel()
{
    const int k = Views::BorderPanel;
    QWidget &border = panel(k);
    addViewArea(k, QStringLiteral("shpBorder"));
    m_borderView = new ImagingView(m_views.border(), &border);
    m_borderView->setObjectName(QStringLiteral("ippBorder"));
    m_borderView->setBackColor(White);
    m_borderView->hide();

    DrawFrame(border, settingsFrameTwips, QStringLiteral("Impostazioni"));
    auto *styleLabel = label(QStringLiteral("Stile del bordo:"), &border);
    placeOnPanel(k, *styleLabel, styleLabelTwips);
    m_borderList = new QComboBox(&border);
    m_borderList->setObjectName(QStringLiteral("cboBorder"));
    // The styles are added in numeric order, because the list index is used as the style number in
    // LoadControls, ControlSettings and borderStyleChosen. They go in before the signal is
    // connected: the first item makes itself current, and borderStyleChosen would then use a
    // colour button that does not exist yet.
    for (int style = ImageBorder::NoBorder; style <= ImageBorder::Bricks; ++style)
        m_borderList->addItem(QString::number(style) + QStringLiteral(" - ") +
                              GetResText(ImageBorder::FirstStyleText + style));
    placeOnPanel(k, *m_borderList, styleListTwips);
    styleLabel->setBuddy(m_borderList);
    connect(m_borderList, &QComboBox::currentIndexChanged, this, &ImageEditor::borderStyleChosen);
    auto *colourLabel = label(QStringLiteral("Colore:"), &border);
    placeOnPanel(k, *colourLabel, colourLabelTwips);
    m_borderColor = new ColorButton(&border);
    m_borderColor->setObjectName(QStringLiteral("cmdBorderColor"));
    placeOnPanel(k, *m_borderColor, colourButtonTwips);
    colourLabel->setBuddy(m_borderColor);
    connect(m_borderColor, &QPushButton::clicked, this, &ImageEditor::pickBorderColor);

    DrawFrame(border, widthFrameTwips, QStringLiteral("Spessore"));
    auto *outerLabel = label(QStringLiteral("Esterno:"), &border);
    placeOnPanel(k, *outerLabel, outerLabelTwips);
    m_borderWidth = new NumberBox(QStringLiteral("BorderWidth"), &border);
    m_borderWidth->setRange(ImageObject::MinBorderWidth, ImageObject::MaxBorderWidth);
    placeOnPanel(k, *m_borderWidth, outerBoxTwips);
    outerLabel->setBuddy(&m_borderWidth->box());
    auto *innerLabel = label(QStringLiteral("Interno:"), &border);
    placeOnPanel(k, *innerLabel, innerLabelTwips);
    m_borderInWidth = new NumberBox(QStringLiteral("BorderInWidth"), &border);
    m_borderInWidth->setRange(0, ImageObject::MaxBorderInWidth);
    placeOnPanel(k, *m_borderInWidth, innerBoxTwips);
    innerLabel->setBuddy(&m_borderInWidth->box());
    // Connected once both boxes exist and have their ranges, since the handler makes the views
    // read both widths through ControlSettings.
    for (NumberBox *box : {m_borderWidth, m_borderInWidth}) {
        connect(box, &NumberBox::valueChanged, this, [this] {
            m_views.UpdateBorderView();
            syncViews();
        });
    }
}

// ------------------------------------------------------------------ the object

void ImageEditor::LoadControls()
{
    // Many of the setters below run handlers while other controls still show their previous
    // values. The picture is therefore loaded near the end, when the controls hold the object's
    // values.
    ImageObject &image = copy();
    m_file->setText(image.FileName());
    m_description->setText(image.Description());
    m_link->setText(image.Link().GetDescription());
    m_quality->setValue(image.JPGFactor());
    // The box says "disable" while the object stores "allowed", so the value is turned round here
    // and back again in StoreControls.
    m_toolbar->setChecked(!image.GalleryImg());

    const RotationChoice::Choice rotation = RotationChoice::FromStored(image.Rotate());
    // The angle goes in before the button is ticked, so rotationChosen already finds the right
    // angle when the tick sets it off. For the fixed rotations the box keeps the number it had.
    if (rotation.option == RotationChoice::FreeAngle)
        m_angle->setValue(rotation.freeAngle);
    m_rotation[size_t(rotation.option)]->setChecked(true);
    m_reflection[0]->setChecked(image.Mirror());
    m_reflection[1]->setChecked(image.Flip());

    const ImageFilterSettings &f = image.Filters();
    // Same order as sliderSetups: brightness, contrast, red, green, blue, blur.
    const std::array<std::pair<bool, qint16>, 6> sliders{{{f.Flt_BrightnessChk, f.Flt_BrightnessVal},
                                                          {f.Flt_ContrastChk, f.Flt_ContrastVal},
                                                          {f.Flt_RChk, f.Flt_RVal},
                                                          {f.Flt_GChk, f.Flt_GVal},
                                                          {f.Flt_BChk, f.Flt_BValue},
                                                          {f.Flt_SoftenChk, f.Flt_SoftenVal}}};
    for (size_t i = 0; i < sliders.size(); ++i) {
        // The value first: setting it ticks the box, so the stored tick comes last.
        m_sliders[i]->setValue(sliders[i].second);
        m_sliders[i]->setChecked(sliders[i].first);
    }
    // If the object holds both black and white and sepia, sepia wins: its tick comes second, and
    // effectClicked then unticks black and white.
    m_effects[BlackWhiteEffect]->setChecked(f.Flt_BlackWhite);
    m_effects[SepiaEffect]->setChecked(f.Flt_Sepia);
    m_effects[SharpenEffect]->setChecked(f.Flt_Sharpen);

    const ImageBorderSettings &b = image.Border();
    {
        // The signal is blocked because it would not come at all when the index stays the same.
        // borderStyleChosen is called directly below and so runs exactly once either way.
        const QSignalBlocker quiet(m_borderList);
        // A style outside the list leaves nothing selected, and ControlSettings then keeps the
        // object's own number.
        m_borderList->setCurrentIndex(b.BorderType >= 0 && b.BorderType < m_borderList->count() ? b.BorderType : -1);
    }
    borderStyleChosen();
    m_borderWidth->setValue(b.BorderWidth);
    m_borderInWidth->setValue(b.BorderInWidth);
    // Only now: the style may have made the button white.
    SetColorButton(*m_borderColor, b.BorderColor);

    LoadPreview();
    // Follows the load, as in takeFile. An object without a crop is marked as reset, so the views
    // know there is no stored rectangle to go by.
    m_views.setCropReset(image.CropW() == 0 || image.CropH() == 0);
}

bool ImageEditor::StoreControls()
{
    // The fields are written before the file is judged, so the working copy has changed even when
    // the answer is false.
    ImageObject &image = copy();
    const QString file = m_file->text();
    image.setFileName(file);
    image.setDescription(m_description->text());
    image.setJPGFactor(static_cast<qint16>(m_quality->value()));
    image.setGalleryImg(!m_toolbar->isChecked());
    image.setRotate(RotationChoice::AngleOf(chosenRotation(), m_angle->value()));

    // The crop still in the object goes in and the one to store comes back. The four setters run
    // after that, so CropToStore sees the old crop whole.
    const StoredCrop crop = m_views.CropToStore({image.CropX(), image.CropY(), image.CropW(), image.CropH()});
    image.setCropX(crop.CropX);
    image.setCropY(crop.CropY);
    image.setCropW(crop.CropW);
    image.setCropH(crop.CropH);
    image.setMirror(m_reflection[0]->isChecked());
    image.setFlip(m_reflection[1]->isChecked());

    const ImageViewSettings settings = ControlSettings();
    image.Filters() = settings.filters;
    image.Border() = settings.border;
    // A picture that could not be loaded has nothing to show.
    return !file.isEmpty() && loadedOk();
}

ImageViewSettings ImageEditor::ControlSettings() const
{
    // A snapshot of the controls, taken anew on each call. The crop is the exception: it comes
    // from the working copy, because the size boxes only show what the views computed.
    ImageViewSettings settings;
    settings.angle = RotationChoice::AngleOf(chosenRotation(), m_angle->value());
    settings.mirror = m_reflection[0]->isChecked();
    settings.flip = m_reflection[1]->isChecked();
    // The views can ask before an object is there; crop and border style then keep their defaults.
    if (hasWorkingCopy()) {
        const ImageObject &image = copy();
        settings.crop = {image.CropX(), image.CropY(), image.CropW(), image.CropH()};
        settings.border.BorderType = image.Border().BorderType;
    }
    ImageFilterSettings &f = settings.filters;
    // Reads tick and value of slider i together. The value fits 16 bits, as no slider goes beyond
    // -255 to 255.
    auto slider = [this](int i, bool &checked, qint16 &value) {
        checked = m_sliders[size_t(i)]->Checked();
        value = static_cast<qint16>(m_sliders[size_t(i)]->Value());
    };
    slider(0, f.Flt_BrightnessChk, f.Flt_BrightnessVal);
    slider(1, f.Flt_ContrastChk, f.Flt_ContrastVal);
    slider(2, f.Flt_RChk, f.Flt_RVal);
    slider(3, f.Flt_GChk, f.Flt_GVal);
    slider(4, f.Flt_BChk, f.Flt_BValue);
    slider(5, f.Flt_SoftenChk, f.Flt_SoftenVal);
    f.Flt_BlackWhite = m_effects[BlackWhiteEffect]->isChecked();
    f.Flt_Sepia = m_effects[SepiaEffect]->isChecked();
    f.Flt_Sharpen = m_effects[SharpenEffect]->isChecked();
    // A style the list does not hold stays as the object has it.
    if (m_borderList->currentIndex() >= 0)
        settings.border.BorderType = static_cast<qint16>(m_borderList->currentIndex());
    // The inner width is taken even when its box is disabled, so a style without one does not lose
    // the number.
    settings.border.BorderWidth = static_cast<qint16>(m_borderWidth->value());
    settings.border.BorderInWidth = static_cast<qint16>(m_borderInWidth->value());
    settings.border.BorderColor = m_borderColor->BackColor();
    return settings;
}

RotationChoice::Option ImageEditor::chosenRotation() const
{
    for (int i = 0; i < int(m_rotation.size()); ++i) {
        if (m_rotation[size_t(i)]->isChecked())
            return static_cast<RotationChoice::Option>(i);
    }
    // With no button ticked the picture counts as not turned.
    return RotationChoice::NoRotation;
}

bool ImageEditor::loadedOk() const
{
    // Asks for the picture the views hold, not for the path in the box.
    return m_views.source().isLoaded();
}

// ------------------------------------------------------------------ events

void ImageEditor::RefreshPanel(int k)
{
    if (m_built)
        UpdateCropView(k);
}

void ImageEditor::UpdateCropView(int panel)
{
    m_views.UpdateCropView(panel);
    syncViews();
}

void ImageEditor::LoadPreview()
{
    // The result is left aside: loadPicture has given the warning, and the path stays in the box
    // even if the picture could not be loaded.
    loadPicture(m_file->text());
}

bool ImageEditor::loadPicture(const QString &path)
{
    const ImageEditorViews::Loaded loaded = m_views.LoadPreview(path);
    // Before the warning, so the panels already show the outcome while the message stands.
    syncViews();
    // Any outcome but Failed counts as success.
    if (loaded != ImageEditorViews::Loaded::Failed)
        return true;
    Prompter::current().warn(ErrorWords::PictureNotLoaded(path, m_views.loadError()));
    return false;
}

void ImageEditor::chooseFile()
{
    const QString filter = FileFilter(
        {{GetResText(PictureFilesText), QStringLiteral("*.bmp;*.dib;*.jpg;*.gif;*.pcx;*.png;*.rle;*.tga;*.wpg")}});
    // A cancelled dialog gives an empty name and changes nothing.
    const QString chosen = ShowOpenDialog(filter, GetResText(ChooseTitleText));
    if (!chosen.isEmpty())
        takeFile(chosen);
}

void ImageEditor::takeTypedPath(const QString &path)
{
    // The build looks for the picture from the site's folder: a name
    // without its own folder would be missing there, whatever shows here.
    if (QDir::isRelativePath(path)) {
        // Worded like a missing file, with the typed path named; no load is attempted.
        Prompter::current().warn(ErrorWords::PictureNotLoaded(path, AppError::FileNotFound));
        return;
    }
    takeFile(path);
}

void ImageEditor::takeFile(const QString &path)
{
    // Holds the wait cursor until the method returns, on the refused path as well.
    const WaitCursor busy;
    // A file that cannot be loaded is refused: the picture chosen before stays.
    if (!loadPicture(path))
        return;
    // Written after the load, so a refused file does not put its name in the box.
    m_file->setText(path);
    // A crop is measured in pixels of its own picture, so the old one means nothing for the new
    // file.
    m_views.setCropReset(true);
}

void ImageEditor::editLink()
{
    ::Page *page = copy().Page();
    // An object without a page, or on a page without a site, falls back to the editor's own site.
    Site &linkSite = page && page->Site() ? *page->Site() : site();
    // The dialog works on the link in the working copy; the box is refreshed when it answers true.
    if (copy().Link().ShowDialog(dialogOwner(), linkSite, true))
        m_link->setText(copy().Link().GetDescription());
}

void ImageEditor::rotationChosen()
{
    const bool free = chosenRotation() == RotationChoice::FreeAngle;
    m_angle->setEnabled(free);
    // On the other panels just the angle box is brought up to date. This is the case when the Crop
    // panel is built or when LoadControls runs with another panel open; RefreshPanel updates the
    // crop view through UpdateCropView.
    if (CurrentPanel() != Views::CropPanel)
        return;
    const WaitCursor busy;
    m_views.RotationChanged(CurrentPanel());
    syncViews();
}

// The box toggled last wins. With sepia ticked, a tick on black and white arrives with i = 0 and
// unticks sepia; the nested call with i = 1 finds one box ticked and updates the view, and the
// outer call returns without a second update.
void ImageEditor::effectClicked(int i)
{
    // Black and white and sepia never stand together: unticking the other
    // one comes back here, and that updates the view.
    const bool both = m_effects[BlackWhiteEffect]->isChecked() && m_effects[SepiaEffect]->isChecked();
    if (both && i == BlackWhiteEffect) {
        m_effects[SepiaEffect]->setChecked(false);
        return;
    }
    if (both && i == SepiaEffect) {
        m_effects[BlackWhiteEffect]->setChecked(false);
        return;
    }
    m_views.UpdateFilterView();
    syncViews();
}

void ImageEditor::borderStyleChosen()
{
    const WaitCursor busy;
    const int style = m_borderList->currentIndex();
    // With no selection (-1) the colour stays as it is, since the object's own style is still in
    // force.
    if (style >= 0 && !keepsColour(style))
        SetColorButton(*m_borderColor, White);
    const bool inner = hasInnerWidth(style);
    // The box is merely disabled; its number remains for a later style that uses it.
    m_borderInWidth->setEnabled(inner);
    m_views.UpdateBorderView();
    syncViews();
}

void ImageEditor::pickBorderColor()
{
    // Raised and sunken borders may go without a colour of their own, so the picker offers that
    // entry for these two.
    const auto invisible = offersNoColour(m_borderList->currentIndex()) ? ColorPicker::InvisibleEntry::Shown
                                                                         : ColorPicker::InvisibleEntry::Hidden;
    // When no colour is picked the border view need not be prepared again.
    if (!PickButtonColor(*m_borderColor, invisible))
        return;
    m_views.UpdateBorderView();
    syncViews();
}

void ImageEditor::cropSizeChanged()
{
    // Changes made by syncViews itself are passed over. Otherwise filling the width box would send
    // the new width together with the old height, before the second box had its value.
    if (!m_cropEventsOn)
        return;
    // Both sizes go along whichever box changed; the views decide the rectangle, and syncViews
    // writes the result back into the boxes.
    m_views.CropSizesChanged(m_cropSize[0]->value(), m_cropSize[1]->value());
    syncViews();
}

// ------------------------------------------------------------------ showing

void ImageEditor::syncViews()
{
    // Handlers can run while the panels are being built, when some of the widgets used below do
    // not exist yet.
    if (!m_built)
        return;
    m_cropEventsOn = false;

    // The place is applied when there is a preview; otherwise the widget stays where it was and is
    // hidden.
    if (m_views.previewShown())
        placeOnPanel(Views::GeneralPanel, *m_preview, m_views.previewPlace());
    m_preview->setVisible(m_views.previewShown());
    m_preview->Refresh();

    const ImageEditorViews::CropPanelState &crop = m_views.cropPanel();
    for (size_t i = 0; i < m_cropSize.size(); ++i) {
        NumberBox &box = *m_cropSize[i];
        box.setEnabled(crop.sizesEnabled);
        if (crop.sizesEnabled) {
            const int high = i == 0 ? crop.sizeMax.width() : crop.sizeMax.height();
            // The range goes first, or the value would be held to the old one, at the start 28 to
            // 28. For a source of 20 pixels the upper end is raised to 28, so the range cannot
            // turn upside down.
            box.setRange(CropGeometry::MinimumCropPixels, std::max(high, CropGeometry::MinimumCropPixels));
            box.setValue(i == 0 ? crop.sizeValues.width() : crop.sizeValues.height());
        }
    }
    // A size without a picture can be negative, as an empty QSize is -1 by -1; the label then
    // shows 0.
    m_sourceWidth->setText(GetResText(WidthText) + QStringLiteral(": ") +
                           QString::number(std::max(0, crop.sourceSize.width())));
    m_sourceHeight->setText(GetResText(HeightText) + QStringLiteral(": ") +
                            QString::number(std::max(0, crop.sourceSize.height())));
    const bool cropShown = crop.backgShown && !m_views.crop().isEmpty();
    if (cropShown)
        placeOnPanel(Views::CropPanel, *m_cropArea, crop.backgPlace);
    // Handles and picture are put in place before the area is shown, so it does not appear with
    // the old rectangle.
    m_cropArea->sync();
    m_cropArea->setVisible(cropShown);

    const std::array<std::pair<ImagingView *, QRect>, 2> views{
        {{m_filterView, m_views.filterPlace()}, {m_borderView, m_views.borderPlace()}}};
    for (const auto &[view, place] : views) {
        // These two views go by whether they hold a picture. Without one they are hidden and the
        // white area behind them remains.
        const bool shown = view->hasPicture();
        if (shown)
            placeOnPanel(view == m_filterView ? Views::FiltersPanel : Views::BorderPanel, *view, place);
        view->setVisible(shown);
        view->Refresh();
    }

    // The order must be that of m_failureLabels, which addViewArea fills by panel number.
    const std::array<ImageEditorViews::View, 3> failing{ImageEditorViews::View::Crop, ImageEditorViews::View::Filter,
                                                        ImageEditorViews::View::Border};
    for (size_t i = 0; i < failing.size(); ++i) {
        const QString &text = m_views.failure(failing[i]);
        m_failureLabels[i]->setText(text);
        // An empty text means no failure, and the label then gives way to the picture.
        m_failureLabels[i]->setVisible(!text.isEmpty());
    }
    // Switched on again after both size boxes are filled, so from here on a change in them is the
    // user's.
    m_cropEventsOn = true;
}
