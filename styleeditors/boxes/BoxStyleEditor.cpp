/*
 * Edits a copy of a box's style on two tab panels and draws a sample of the result beside the
 * controls. SetData copies the edited object into m_copy and fills the controls from it; GetData
 * gathers the controls into m_copy and copies that back. In between, colours, lists and numbers
 * live in the controls, while the fonts are changed in m_copy itself. The handlers end in
 * DrawPreview, which reads both and does nothing until the first SetData has set m_loaded. One
 * preview, a child of the editor and not of a panel, serves both tabs.
 */
#include "BoxStyleEditor.h"

#include "BoxStyle.h"
#include "Button3DWidget.h"
#include "ButtonStyleLists.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "ControlColors.h"
#include "EditedObject.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "PreviewPicture.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RenderHost.h"
#include "StyleEditorControls.h"
#include "TextAreaFilter.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using namespace StyleEditorControls;

namespace {

constexpr Colour White = 0x00FFFFFF;
// Numbers GetResText looks texts up by. The preview-title text serves twice: as the caption of the
// preview's frame and as the sample title drawn inside it.
constexpr int DescriptionText = 6171;
constexpr int PreviewTitleText = 3041;
constexpr int PreviewDescriptionText = 3034;
// Limits title and description alike, but they count differently: the description's filter takes a
// line break as two, so 1000 characters of which 24 are breaks just fill it.
constexpr int MaxTextLength = 1024;
// These two go unchanged into the title picture; the editor has no control for them.
constexpr int TitleCorner = 85;
constexpr int TitleGradient = 1;

// Places in twips.  The editor is 9735 x 6930; the two tab panels lie at
// the same place under the title, and the picture of the box stands in front
// of both, inside their "Anteprima" frames.
const QRect panelTwips(0, 525, 9180, 5955);
// The tabs touch: the first ends at 6540 + 1320 = 7860, where the second starts, and that one ends
// at 9180, the right edge of the panels.
const std::array<QRect, 2> tabTwips{QRect(6540, 60, 1320, 270), QRect(7860, 60, 1320, 270)};
// Measured from the editor, whereas the frame below is measured from its panel, 525 lower. In the
// editor's terms the frame runs from 3045 to 5565, and the picture from 3375 to 5310 lies inside
// it. Moving the panels or the frame means moving this too.
const QRect previewTwips(5145, 3375, 3435, 1935);
const QRect previewFrameTwips(4680, 2520, 4380, 2520);
const QRect descriptionLineTwips(0, 15, 9120, 405);
// Both columns leave 60 between label and field: 300 + 1560 + 60 = 1920 on the left, 4860 + 1200 +
// 60 = 6120 on the right. Their fields end 180 short of the frames' right edges, at 4380 and 8880.
constexpr int LabelLeft = 300;
constexpr int LabelWidth = 1560;
constexpr int FieldLeft = 1920;
constexpr int FieldWidth = 2460;
constexpr int RowHeight = 300;
constexpr int ColorWidth = 735;
constexpr int ChooseWidth = 375;
constexpr int RightLabelLeft = 4860;
constexpr int RightLabelWidth = 1200;
constexpr int RightFieldLeft = 6120;
constexpr int RightFieldWidth = 2760;
constexpr int ListHeight = 315;

QRect labelAt(int top) { return {LabelLeft, top, LabelWidth, RowHeight}; }
QRect fieldAt(int top, int width = FieldWidth) { return {FieldLeft, top, width, RowHeight}; }
QRect rightLabelAt(int top) { return {RightLabelLeft, top, RightLabelWidth, RowHeight}; }
QRect rightListAt(int top) { return {RightFieldLeft, top, RightFieldWidth, ListHeight}; }

QColor paint(Colour colour) { return ControlColor(colour); }

// A stored value outside what a list or bar offers is shown as its nearest.
int held(int value, int low, int high) { return std::clamp(value, low, high); }

} // namespace

BoxStyleEditor::BoxStyleEditor(RenderHost *host, QWidget *parent)
    : HostedEditor(parent)
    , m_meter(host)
    , m_tabGroup(new QxButtonArray(this))
{
    setObjectName(QStringLiteral("frmAspect"));
    TabRule(*this);

    const QStringList captions{QStringLiteral("Generale"), QStringLiteral("Descrizione")};
    // The loop's index is the panel number ShowPanel takes, so a button and its panel must share a
    // place in the two arrays.
    for (int i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const Tab tab = AddTab(*this, *m_tabGroup, i, captions[i], tabTwips[index], panelTwips);
        m_tabs[index] = tab.button;
        m_panels[index] = tab.panel;
    }
    // Agrees with m_panel starting at 0. The click handler is not connected yet, so ShowPanel does
    // not run here.
    m_tabs[0]->setValue(true);
    buildGeneralPanel(*m_panels[0]);
    buildDescriptionPanel(*m_panels[1]);
    m_panels[1]->hide();

    m_preview = new PreviewPicture(EditorBackColor, this);
    m_preview->setObjectName(QStringLiteral("picAspect"));
    place(*m_preview, previewTwips);
    // A child of the preview, so it covers what is painted on the preview itself. DrawPreview
    // relies on this to hide the top of the border behind the title picture.
    m_titleButton = new Button3DWidget(m_preview);
    m_titleButton->setObjectName(QStringLiteral("btnTitle"));
    m_titleButton->hide();
    m_preview->raise();

    // Comes after the building, because connecting needs the controls to exist.
    connectHandlers();
}

// The child widgets are deleted later, by the base class, when m_meter and m_copy are already
// gone; cleanUp runs while both still exist. The body stands in this file because destroying
// m_copy needs the whole BoxStyle type, which the header only declares.
BoxStyleEditor::~BoxStyleEditor()
{
    m_titleButton->cleanUp();
}

void BoxStyleEditor::buildGeneralPanel(QWidget &panel)
{
    DrawFrame(panel, {120, 480, 4440, 1380}, QStringLiteral("Generale"));
    // Three rows inside the frame, the last one clear of its bottom line.
    Label(panel, QStringLiteral("Spessore bordo:"), labelAt(750));
    // NumberField returns the bar and sets m_borderWidth to the text box that goes with it. The
    // bar holds the value that the preview and GetData read.
    m_borderWidthBar = NumberField(panel, m_borderWidth, QStringLiteral("BorderWidth"), fieldAt(750, 600), 0,
                                   BoxStyle::MaxBorderWidth);
    Label(panel, QStringLiteral("Colore bordo:"), labelAt(1110));
    m_borderColor = ColourButton(panel, QStringLiteral("cmdBorderColor"), fieldAt(1110, ColorWidth));
    Label(panel, QStringLiteral("Colore sfondo:"), labelAt(1470));
    m_backColor = ColourButton(panel, QStringLiteral("cmdBackColor"), fieldAt(1470, ColorWidth));

    DrawFrame(panel, {120, 1980, 4440, 2340}, QStringLiteral("Titolo"));
    Label(panel, QStringLiteral("Contenuto:"), labelAt(2280));
    m_title = TextBox(panel, QStringLiteral("txtTitle"), fieldAt(2280));
    m_title->setMaxLength(MaxTextLength);
    FilterTextField(*m_title, KeyFilterValidator::MarkupRefused);
    Label(panel, QStringLiteral("Colore sfondo:"), labelAt(2670));
    m_titleBackColor = ColourButton(panel, QStringLiteral("cmdTitleBackColor"), fieldAt(2670, ColorWidth));
    Label(panel, QStringLiteral("Colore testo:"), labelAt(3060));
    m_titleForeColor = ColourButton(panel, QStringLiteral("cmdTitleForeColor"), fieldAt(3060, ColorWidth));
    Label(panel, QStringLiteral("Font:"), labelAt(3450));
    m_titleFont = ReadOnlyBox(panel, QStringLiteral("txtTitleFont"), fieldAt(3450, FieldWidth - ChooseWidth));
    // Takes the last 375 of the field's width: the font's name ends at 1920 + 2085 = 4005, where
    // this button begins.
    m_chooseTitleFont = ChooseButton(panel, QStringLiteral("cmdTitleFont"),
                                     {FieldLeft + FieldWidth - ChooseWidth, 3450, ChooseWidth, RowHeight});
    m_chooseTitleFont->setToolTip(QStringLiteral("Scegli..."));
    Label(panel, QStringLiteral("Allineamento:"), labelAt(3840));
    m_titleAlign = List(panel, QStringLiteral("cboTitleAlign"), {FieldLeft, 3840, FieldWidth, ListHeight});

    // The frame of the title picture carries its check box on its top edge.
    DrawFrame(panel, {4680, 480, 4380, 1920}, QString());
    m_backImage = CheckBox(panel, QStringLiteral("Crea titolo come immagine"), QStringLiteral("chkBackImage"),
                           {4800, 360, 2400, 240});
    // Without a filled background the frame's top line, at 480, would run through the caption, as
    // the check box spans 360 to 600. Shrinking it to its contents then leaves the rest of the
    // line visible.
    m_backImage->setAutoFillBackground(true);
    m_backImage->adjustSize();
    Label(panel, QStringLiteral("Forma:"), rightLabelAt(780));
    m_shape = List(panel, QStringLiteral("cboShape"), rightListAt(780));
    Label(panel, QStringLiteral("Aspetto:"), rightLabelAt(1170));
    m_style = List(panel, QStringLiteral("cboStyle"), rightListAt(1170));
    Label(panel, QStringLiteral("Stile bordo:"), rightLabelAt(1560));
    m_border = List(panel, QStringLiteral("cboBorder"), rightListAt(1560));
    Label(panel, QStringLiteral("Direz. luce:"), rightLabelAt(1950));
    m_light = List(panel, QStringLiteral("cboLight"), rightListAt(1950));

    DrawFrame(panel, previewFrameTwips, GetResText(PreviewTitleText));

    // The lists must be filled before SetData, which limits stored values by their entry counts.
    ButtonStyleLists::FillAlignList(*m_titleAlign);
    ButtonStyleLists::FillShapeList(*m_shape, ButtonStyleLists::TitleShapes());
    ButtonStyleLists::FillStyleList(*m_style);
    ButtonStyleLists::FillBorderList(*m_border);
    ButtonStyleLists::FillLightList(*m_light);
}

void BoxStyleEditor::buildDescriptionPanel(QWidget &panel)
{
    m_descriptionLine = Label(panel, GetResText(DescriptionText), descriptionLineTwips);
    m_descriptionLine->setObjectName(QStringLiteral("lblPanel1"));
    m_descriptionLine->setWordWrap(true);
    m_descriptionLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    DrawFrame(panel, {120, 480, 4440, 3840}, QStringLiteral("Descrizione"));
    Label(panel, QStringLiteral("Contenuto:"), labelAt(780));
    m_description = new QPlainTextEdit(&panel);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setGeometry(TwipsToPixels({FieldLeft, 780, FieldWidth, 2220}));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the box instead of being typed, and leaving it is what redraws the preview
    // (eventFilter).
    m_description->setTabChangesFocus(true);
    // The filter makes itself a child of the text box and is deleted with it, so
    // m_descriptionFilter owns nothing.
    m_descriptionFilter = new TextAreaFilter(*m_description, KeyFilterValidator::MarkupRefused, MaxTextLength);
    Label(panel, QStringLiteral("Font:"), labelAt(3120));
    m_descrFont = ReadOnlyBox(panel, QStringLiteral("txtDescrFont"), fieldAt(3120, FieldWidth - ChooseWidth));
    m_chooseDescrFont = ChooseButton(panel, QStringLiteral("cmdDescrFont"),
                                     {FieldLeft + FieldWidth - ChooseWidth, 3120, ChooseWidth, RowHeight});
    Label(panel, QStringLiteral("Colore testo:"), labelAt(3510));
    m_descrColor = ColourButton(panel, QStringLiteral("cmdDescrColor"), fieldAt(3510, ColorWidth));

    DrawFrame(panel, {4680, 480, 4380, 1200}, QStringLiteral("Allineamento"));
    Label(panel, QStringLiteral("Orizzontale:"), rightLabelAt(780));
    m_align[0] = List(panel, QStringLiteral("cboAlign0"), rightListAt(780));
    Label(panel, QStringLiteral("Verticale:"), rightLabelAt(1170));
    m_align[1] = List(panel, QStringLiteral("cboAlign1"), rightListAt(1170));

    DrawFrame(panel, previewFrameTwips, GetResText(PreviewTitleText));

    ButtonStyleLists::FillAlignList(*m_align[0]);
    ButtonStyleLists::FillPositionList(*m_align[1]);
}

// Ties the controls to the preview. The flag handed on to DrawPreview says whether the title
// picture depends on the control; a wrong false would leave an outdated picture standing, since it
// is kept between redraws.
void BoxStyleEditor::connectHandlers()
{
    connect(m_tabGroup, &QxButtonArray::Click, this, &BoxStyleEditor::ShowPanel);
    connect(m_backColor, &QPushButton::clicked, this, [this] { pickColor(*m_backColor, true, false); });
    // The border colour is also the outer colour of the title picture.
    connect(m_borderColor, &QPushButton::clicked, this, [this] { pickColor(*m_borderColor, false, true); });
    connect(m_descrColor, &QPushButton::clicked, this, [this] { pickColor(*m_descrColor, false, false); });
    // The check box is read at the moment of the click, so "no colour" is offered for a text title
    // and withheld for a picture.
    connect(m_titleBackColor, &QPushButton::clicked, this,
            [this] { pickColor(*m_titleBackColor, !m_backImage->isChecked(), true); });
    connect(m_titleForeColor, &QPushButton::clicked, this, [this] { pickColor(*m_titleForeColor, false, true); });
    connect(m_chooseTitleFont, &QPushButton::clicked, this, [this] { chooseFont(true); });
    connect(m_chooseDescrFont, &QPushButton::clicked, this, [this] { chooseFont(false); });
    connect(m_backImage, &QCheckBox::toggled, this, &BoxStyleEditor::backImageClicked);
    for (QComboBox *list : {m_shape, m_style, m_border, m_light})
        connect(list, &QComboBox::currentIndexChanged, this, &BoxStyleEditor::titleImageListClicked);
    // Unlike the four lists above, alignment also applies to a text title, so choosing it does not
    // tick the picture's check box.
    connect(m_titleAlign, &QComboBox::currentIndexChanged, this, [this] { DrawPreview(true); });
    for (QComboBox *list : m_align)
        connect(list, &QComboBox::currentIndexChanged, this, [this] { DrawPreview(false); });
    // The title picture does not use the border's width; a text title does, but it is painted
    // again on any redraw.
    connect(m_borderWidthBar, &NumberBar::valueChanged, this, [this] { DrawPreview(false); });
    m_title->installEventFilter(this);
    m_description->installEventFilter(this);
}

// ------------------------------------------------------------ the protocol

void BoxStyleEditor::SetData(const EditedObject &object)
{
    // An object of another type is ignored, and the controls and the copy stay as they were.
    const BoxStyle *edited = object.as<BoxStyle>();
    if (!edited)
        return;
    m_copy = std::make_unique<BoxStyle>();
    m_copy->CopyProperties(*edited);
    // Until the lists are set from the box, none of their entries is chosen,
    // so that setting each one is a choice.
    for (QComboBox *list : {m_titleAlign, m_shape, m_style, m_border, m_light, m_align[0], m_align[1]})
        list->setCurrentIndex(-1);

    const BoxStyle &box = *m_copy;
    SetColorButton(*m_backColor, box.BackColor());
    SetColorButton(*m_borderColor, box.BorderColor());
    m_borderWidthBar->setValue(held(box.BorderWidth(), 0, BoxStyle::MaxBorderWidth));
    // Taken from the bar, not from the box, so that the text shows the limited width, which is
    // also the one GetData writes.
    m_borderWidth->setText(QString::number(m_borderWidthBar->value()));
    m_title->setText(box.Title());
    m_titleFont->setText(FontCaption(box.TitleFont()));
    SetColorButton(*m_titleBackColor, box.TitleBackColor());
    SetColorButton(*m_titleForeColor, box.TitleForeColor());
    m_titleAlign->setCurrentIndex(held(box.TitleAlign(), 0, 2));
    // Must follow the title's background colour: ticking the box runs backImageClicked, which
    // turns "no colour" into white. Set afterwards, the colour would bring "no colour" back under
    // a picture.
    m_backImage->setChecked(box.TitleAsImage());
    // A negative index, for a shape not found in the list, becomes the first entry, and GetData
    // then stores that entry's shape.
    m_shape->setCurrentIndex(std::max(0, ButtonStyleLists::ShapeIndex(*m_shape, box.TitleShape())));
    // The limits need filled lists: with a count of 0 the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    m_style->setCurrentIndex(held(box.TitleStyle(), 0, m_style->count() - 1));
    m_border->setCurrentIndex(held(box.TitleBorder(), 0, m_border->count() - 1));
    m_light->setCurrentIndex(held(box.TitleLight(), 0, m_light->count() - 1));
    // Kept beside the text box because showing the text turns CR LF into LF; GetData could not
    // otherwise tell how the breaks were stored.
    m_loadedDescription = box.Description();
    m_descriptionFilter->load(box.Description());
    m_descrFont->setText(FontCaption(box.DescriptionFont()));
    SetColorButton(*m_descrColor, box.DescriptionColor());
    const int align = box.DescriptionAlign();
    // One number holds both directions, horizontal * 2 + vertical: 3 is 1 and 1, centred at the
    // bottom; 4 is 2 and 0, right at the top. A stored 7 gives 3 and 1, is held to 2 and 1, and
    // goes back as 5.
    m_align[0]->setCurrentIndex(held(align / 2, 0, 2));
    m_align[1]->setCurrentIndex(held(align % 2, 0, 1));
    // DrawPreview uses m_copy without a test, so this may become true only once the copy exists.
    // It also lets titleImageListClicked tick the picture's check box.
    m_loaded = true;
    DrawPreview(true);
}

// The edited object is touched by the last line alone; until then the values gather in m_copy. The
// fonts are not set here, because chooseFont has already worked on those of the copy.
void BoxStyleEditor::GetData(const EditedObject &object)
{
    BoxStyle *edited = object.as<BoxStyle>();
    if (!edited || !m_copy)
        return;
    BoxStyle &box = *m_copy;
    box.setBorderWidth(static_cast<qint16>(m_borderWidthBar->value()));
    box.setBorderColor(m_borderColor->BackColor());
    box.setBackColor(m_backColor->BackColor());
    box.setTitle(m_title->text());
    box.setTitleBackColor(m_titleBackColor->BackColor());
    box.setTitleForeColor(m_titleForeColor->BackColor());
    box.setTitleAlign(static_cast<qint16>(m_titleAlign->currentIndex()));
    box.setTitleAsImage(m_backImage->isChecked());
    box.setTitleShape(static_cast<qint16>(ButtonStyleLists::ChosenShape(*m_shape)));
    box.setTitleStyle(static_cast<qint16>(m_style->currentIndex()));
    box.setTitleBorder(static_cast<qint16>(m_border->currentIndex()));
    box.setTitleLight(static_cast<qint16>(m_light->currentIndex()));
    // An untouched description keeps its line breaks as they were stored.
    const QString shown = m_description->toPlainText();
    // A stored "a\nb" with a bare LF is shown unchanged, compares equal and goes back as it was,
    // where StoredText would have made it "a\r\nb". Typing a c at the end gives "a\r\nbc". An edit
    // that was undone by hand counts as untouched.
    box.setDescription(shown == ShownText(m_loadedDescription) ? m_loadedDescription : StoredText(shown));
    box.setDescriptionColor(m_descrColor->BackColor());
    box.setDescriptionAlign(static_cast<qint16>(m_align[0]->currentIndex() * 2 + m_align[1]->currentIndex()));
    box.setReBuildTitleImage(true);
    edited->CopyProperties(box);
}

// -------------------------------------------------------------- the preview

void BoxStyleEditor::DrawPreview(bool titleChanged)
{
    if (!m_loaded)
        return;
    // Wipes what was painted, but not the title button, a widget of its own. That is why a text
    // title is painted again below in any case and a title picture only when titleChanged asks for
    // it.
    m_preview->clear();
    const int width = PixelToTwips(m_preview->width());
    const int height = PixelToTwips(m_preview->height());
    const int b = m_borderWidthBar->value() * TwipsPerPixel;
    const QString title = m_title->text();
    const bool titleImage = m_backImage->isChecked();
    const Font &titleFont = m_copy->TitleFont();
    // One line of the title's font, or 0 without a title. The title's own text decides just
    // whether there is a title; the sample text is what gets drawn.
    const int titleHeight = title.isEmpty() ? 0 : m_meter.TextHeight(titleFont, QStringLiteral("X"));

    // The box's background runs from under the title to the bottom.  (Under
    // a text title it starts below the title's own box, which a wide border
    // would otherwise cut into.)
    int top = 0;
    if (!title.isEmpty()) {
        if (!titleImage || titleChanged)
            drawTitle(b, titleHeight);
        top = titleHeight + 75 - b;
        // In the same case a text title's box ends at 30 + 240 + 60 = 330, so the background moves
        // down from 285 to 30 + 240 + 75 = 345.
        if (!titleImage)
            top = std::max(top, b + m_meter.TextHeight(titleFont, GetResText(PreviewTitleText)) + 75);
    }
    m_titleButton->setVisible(!title.isEmpty() && titleImage);
    const Colour back = m_backColor->BackColor();
    // "No colour" cannot be painted, so the editor's own background stands in for it.
    m_preview->fillBox({0, top}, {width, height}, paint(back == NoColor ? EditorBackColor : back));

    // The border: as many one-pixel rings as it is wide, the outermost at
    // the picture's edge; under a title picture they start behind its lower edge.
    const int ringsTop = !title.isEmpty() && titleImage ? titleHeight + 75 - b : 0;
    const QColor borderColour = paint(m_borderColor->BackColor());
    // A width of 3 gives rings 0, 1 and 2 pixels in from the edge; 0 gives none. Under a title
    // picture the innermost ring's top line lies one pixel above the picture's lower edge, so the
    // picture hides all the top lines and the sides come out below it.
    for (int i = 0; i < m_borderWidthBar->value(); ++i) {
        const int step = TwipsPerPixel * i;
        m_preview->drawBox({step, ringsTop + step}, {width - TwipsPerPixel - step, height - TwipsPerPixel - step},
                           borderColour);
    }
    // Comes last, as the background filled above would cover the text.
    drawDescription(b, width, height, top);
}

// Draws the sample title in one of two ways: painted straight onto the preview, or as the button
// widget laid over its top. DrawPreview calls it only when there is a title, and shows or hides
// the button itself.
void BoxStyleEditor::drawTitle(int b, int titleHeight)
{
    const Font &font = m_copy->TitleFont();
    const QString caption = GetResText(PreviewTitleText);
    const Colour back = m_titleBackColor->BackColor();
    const Colour fore = m_titleForeColor->BackColor();
    const int align = m_titleAlign->currentIndex();
    if (!m_backImage->isChecked()) {
        const int width = PixelToTwips(m_preview->width());
        const int textHeight = m_meter.TextHeight(font, caption);
        const int textWidth = m_meter.TextWidth(font, caption);
        m_preview->fillBox({b, b}, {width - b - TwipsPerPixel, b + textHeight + 60},
                           paint(back == NoColor ? ButtonFaceColor : back));
        // For a width of 3000, a text of 1000 and a border of 30, x is 1000 centred, 1910 at the
        // right and 90 at the left. A list with nothing chosen (-1) counts as left.
        const int x = align == 1 ? (width - textWidth) / 2 : align == 2 ? width - textWidth - (b + 60) : b + 60;
        m_preview->print(caption, {x, b + 30}, font, paint(fore));
        return;
    }
    // The picture the build writes for a title, as wide as the box and
    // 5 pixels taller than a line of its font, on the border colour.
    m_titleButton->setRedraw(false);
    // The same height, titleHeight + 75, from which DrawPreview works out where background and
    // border begin; change them together.
    m_titleButton->setGeometry(0, 0, m_preview->width(), TwipsToPixel(titleHeight + 75));
    RenderHost::Button3D_Set(m_titleButton->control(), m_borderColor->BackColor(), back, back, false,
                             static_cast<qint16>(ButtonStyleLists::ChosenShape(*m_shape)),
                             static_cast<qint16>(m_style->currentIndex()),
                             static_cast<qint16>(m_border->currentIndex()),
                             static_cast<qint16>(m_light->currentIndex()), TitleCorner, TitleGradient, caption, &font,
                             fore, fore, static_cast<qint16>(align), 0, true);
    m_titleButton->setRedraw(true);
}

// Prints the sample text if the box has a description at all. Horizontally it follows the same
// rule as a text title, 60 inside the border.
void BoxStyleEditor::drawDescription(int b, int width, int height, int contentTop)
{
    if (m_description->toPlainText().isEmpty())
        return;
    const Font &font = m_copy->DescriptionFont();
    const QString caption = GetResText(PreviewDescriptionText);
    const int textWidth = m_meter.TextWidth(font, caption);
    const int align = m_align[0]->currentIndex();
    const int x = align == 1 ? (width - textWidth) / 2 : align == 2 ? width - textWidth - (b + 60) : b + 60;
    // At the top it stands below the title, however large the title's font.
    const int y = m_align[1]->currentIndex() == 0
                      ? std::max(m_meter.TextHeight(font, QStringLiteral("X")) + 75, contentTop) + 60
                      : height - m_meter.TextHeight(font, caption) - 60;
    m_preview->print(caption, {x, y}, font, paint(m_descrColor->BackColor()));
}

// ------------------------------------------------------------- the handlers

void BoxStyleEditor::ShowPanel(int panel)
{
    if (panel < 0 || panel > 1)
        return;
    const WaitCursor busy;
    const auto index = static_cast<std::size_t>(panel);
    m_panels[index]->show();
    m_preview->raise();
    // m_panel still names the panel shown before. The test keeps a second click on the open tab
    // from hiding the panel just shown.
    if (panel != m_panel)
        m_panels[static_cast<std::size_t>(m_panel)]->hide();
    // The first tab's line is the host's explanation under the title.
    explanationLabel().setVisible(panel == 0);
    // Sets both buttons, so the tabs are right as well when ShowPanel is called from code and not
    // by a click.
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setValue(i == index);
    m_panel = panel;
}

// The chosen colour stays in the button until GetData reads it. If PickButtonColor returns false,
// the preview is left alone.
void BoxStyleEditor::pickColor(ColorButton &button, bool offerNoColor, bool titleChanged)
{
    const auto invisible = offerNoColor ? ColorPicker::InvisibleEntry::Shown : ColorPicker::InvisibleEntry::Hidden;
    if (PickButtonColor(button, invisible))
        DrawPreview(titleChanged);
}

// PickFont gets the copy's own font, which DrawPreview and GetData go on to use, and the box that
// shows its name. Before the first SetData there is no copy, hence the test.
void BoxStyleEditor::chooseFont(bool title)
{
    if (!m_copy)
        return;
    if (PickFont(title ? m_copy->TitleFont() : m_copy->DescriptionFont(), *(title ? m_titleFont : m_descrFont)))
        DrawPreview(title);
}

// Runs on each change of the check box, whether by the user, by SetData or by
// titleImageListClicked. Unticking does not bring back a "no colour" that was replaced with white.
void BoxStyleEditor::backImageClicked()
{
    // A picture has no "no colour": its face must have one.
    if (m_backImage->isChecked() && m_titleBackColor->BackColor() == NoColor)
        SetColorButton(*m_titleBackColor, White);
    DrawPreview(true);
}

void BoxStyleEditor::titleImageListClicked()
{
    // Choosing how the title picture looks asks for the picture.
    if (m_loaded)
        m_backImage->setChecked(true);
    // If the check box was already ticked, setChecked sends no signal, so the redraw has to be
    // asked for here.
    DrawPreview(true);
}

// The two text boxes redraw the preview when they lose the focus, not at each key. The title needs
// its picture drawn too: while it was empty none was, and a first text would otherwise show an old
// one. The event is then passed on, so the boxes still handle it themselves.
bool BoxStyleEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_title)
            DrawPreview(true);
        else if (watched == m_description)
            DrawPreview(false);
    }
    return HostedEditor::eventFilter(watched, event);
}
