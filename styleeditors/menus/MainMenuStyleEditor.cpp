/*
 * Edits one MenuButtonStyle on four tabbed panels and draws sample menu items from the current
 * controls. The constructor builds the panels, fills the lists and only then connects the
 * handlers; SetData loads a working copy into the controls, and GetData writes them back through
 * it. Handlers end in DrawPreview, which is idle until SetData has set m_loaded, then ticks the
 * custom box if asked, draws the items and updates which controls are enabled. Changes that go
 * through hidePreviewAndDraw, or a shape or border colour change, hide the items first; the others
 * redraw them in place.
 */
#include "MainMenuStyleEditor.h"

#include "Button3DWidget.h"
#include "ButtonStyleLists.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "ControlColors.h"
#include "EditedObject.h"
#include "MenuButtonStyle.h"
#include "Numeric.h"
#include "NumberBar.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "StyleEditorControls.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

using namespace StyleEditorControls;

namespace {

constexpr Colour White = 0x00FFFFFF;
constexpr int PreviewTitleText = 3041;
constexpr int HorizontalMenu = 1;

// Places in twips on the editor of 9450 x 5835.
constexpr int TabTop = 120;
// The first and second tab overlap by 15 twips (3915 + 1320 = 5235 against 5220), and so do the
// third and fourth; the second and third meet exactly at 6540.
constexpr std::array<int, 4> TabLefts{3915, 5220, 6540, 7845};
constexpr int TabWidth = 1320;
constexpr int TabHeight = 270;
const QRect panelTwips(120, 1065, 4110, 3300);
const QRect previewFrameTwips(4800, 960, 4215, 3855);
const QRect previewTwips(6060, 1440, 1995, 2715);
constexpr int RowHeight = 300;
constexpr int ListHeight = 315;
constexpr int ColorWidth = 735;
constexpr int NumberWidth = 600;
constexpr int ChooseWidth = 375;

// The shapes whose corners one shape joins (rounded and cut rectangles).
bool joinable(int shape) { return shape >= 1 && shape <= 18; }

// std::clamp requires low not above high. Callers pass count() - 1 as high, so a list must be
// filled first: an empty one would give -1. With three entries a stored 9 becomes 2.
int held(int value, int low, int high) { return std::clamp(value, low, high); }

// A list wide enough to read its longest entry when it drops down.
void widenDropDown(QComboBox &list)
{
    // The size hint is taken from the entries, so this must run after the list is filled. The
    // frame is counted twice, for the left and right border.
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 2 * list.view()->frameWidth() + 24);
}

} // namespace

MainMenuStyleEditor::MainMenuStyleEditor(qint32 menuType, RenderHost *host, QWidget *parent)
    : HostedEditor(parent)
    , m_menuType(menuType)
    , m_meter(host)
    , m_previewFrame(previewFrameTwips)
    , m_tabGroup(new QxButtonArray(this))
{
    setObjectName(QStringLiteral("frmMenuMain"));
    TabRule(*this);

    const QStringList captions{QStringLiteral("Generale"), QStringLiteral("Testo"), QStringLiteral("Colori"),
                               QStringLiteral("Grafica")};
    // The position i ties things together: it is the tab's index in the group, and the same index
    // finds its button in m_tabs and its panel in m_panels. Panels start hidden, and ShowPanel
    // reveals one.
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const Tab tab = AddTab(*this, *m_tabGroup, i, captions[i], {TabLefts[index], TabTop, TabWidth, TabHeight},
                               panelTwips);
        m_tabs[index] = tab.button;
        m_panels[index] = tab.panel;
        m_panels[index]->hide();
    }
    m_tabs[0]->setValue(true);
    buildGeneralPanel(*m_panels[0]);
    buildTextPanel(*m_panels[1]);
    buildColourPanel(*m_panels[2]);
    buildGraphicsPanel(*m_panels[3]);

    m_preview = new MenuButtonPreview(m_meter, this);
    place(*m_preview, previewTwips);
    m_preview->hide();
    // Needs the panels and the preview to exist, since it moves both. It also replaces
    // m_previewFrame, so the frame is handed to the preview and drawn only afterwards.
    if (m_menuType == HorizontalMenu)
        layOutForRow();
    m_preview->setFrame(m_previewFrame);
    DrawFrame(*this, m_previewFrame, GetResText(PreviewTitleText));

    // The lists are filled before connectHandlers, because adding the first entry to an empty
    // combo box makes it current and would run the handlers during construction.
    ButtonStyleLists::FillAlignList(*m_align);
    ButtonStyleLists::FillShapeList(*m_shape, ButtonStyleLists::MenuShapes());
    ButtonStyleLists::FillLightList(*m_light);
    ButtonStyleLists::FillStyleList(*m_style);
    ButtonStyleLists::FillBorderList(*m_border);
    ButtonStyleLists::FillFontStyleList(*m_fontStyle);
    for (QComboBox *list : {m_align, m_shape, m_light, m_style, m_border, m_fontStyle})
        widenDropDown(*list);

    connectHandlers();
    ShowPanel(0);
}

// This body runs before m_meter and the other members are destroyed and before Qt deletes the
// child widgets, so the preview can clean up its buttons while all of them still exist.
MainMenuStyleEditor::~MainMenuStyleEditor()
{
    m_preview->cleanUpButtons();
}

void MainMenuStyleEditor::layOutForRow()
{
    // The items stand in a row across the editor, the tabs' panels below them.
    m_previewFrame = QRect(panelTwips.left(), previewFrameTwips.top(),
                           previewFrameTwips.width() + previewFrameTwips.left(), 1200);
    // The row's frame is 4215 + 4800 = 9015 twips wide and 1200 high, from 120 across and 960
    // down. The preview keeps 240 free at each side and 300 above and below, which leaves 8535 by
    // 600.
    place(*m_preview, QRect(m_previewFrame.left() + 240, m_previewFrame.top() + 300, m_previewFrame.width() - 480,
                            m_previewFrame.height() - 600));
    // Starts at 1 because the first button fixes the row's place. QRect::right() is the last pixel
    // inside the rectangle, so adding 1 puts the next button directly against it: one at 0 with
    // width 100 is followed by one at 100.
    for (int i = 1; i < MenuButtonPreview::ItemCount; ++i) {
        const QRect before = m_preview->button(i - 1).geometry();
        m_preview->button(i).move(before.right() + 1, m_preview->button(0).y());
    }
    // The panels go 210 twips below the frame: 960 + 1200 + 210 = 2370. With a height of 3300 they
    // end at 5670, still within the editor's 5835.
    for (QWidget *panel : m_panels)
        panel->move(panel->x(), TwipsToPixel(m_previewFrame.top() + m_previewFrame.height() + 210));
}

void MainMenuStyleEditor::buildGeneralPanel(QWidget &panel)
{
    m_custom = CheckBox(panel, QStringLiteral("Attiva impostazioni personalizzate"), QStringLiteral("chkMenuDefault"),
                        {120, 120, 3870, 255});
    m_backImage = CheckBox(panel, QStringLiteral("Crea pulsante come immagine"), QStringLiteral("chkBackImage"),
                           {120, 480, 3870, 255});
    // This label and the border colour's are kept as members because applyEnabling greys them
    // together with their controls; the margin stays available in both modes, so its label is not
    // kept.
    m_borderWidthLabel = Label(panel, QStringLiteral("Spessore bordo:"), {120, 960, 1800, RowHeight});
    m_borderWidthBar = NumberField(panel, m_borderWidth, QStringLiteral("BorderWidth"),
                                   {2040, 960, NumberWidth, RowHeight}, 0, 5);
    m_borderColorLabel = Label(panel, QStringLiteral("Colore bordo:"), {120, 1380, 1800, RowHeight});
    m_borderColor = ColourButton(panel, QStringLiteral("cmdBorderColor"), {2040, 1380, ColorWidth, RowHeight});
    Label(panel, QStringLiteral("Margine laterale:"), {120, 1800, 1800, RowHeight});
    m_marginBar = NumberField(panel, m_margin, QStringLiteral("Margin"), {2040, 1800, NumberWidth, RowHeight}, 0, 10);
    // One arrow step moves the margin by 2 within its range of 0 to 10.
    m_marginBar->scrollBar().setSingleStep(2);
    // The boxes show "0" until the style's values arrive.
    for (QLineEdit *box : {m_borderWidth, m_margin})
        box->setText(QStringLiteral("0"));
}

void MainMenuStyleEditor::buildTextPanel(QWidget &panel)
{
    Label(panel, QStringLiteral("Tipo di font:"), {120, 120, 3870, RowHeight});
    m_fontName = ReadOnlyBox(panel, QStringLiteral("txtMenuFontName"), {120, 420, 3495, RowHeight});
    m_chooseFont = ChooseButton(panel, QStringLiteral("cmdFont"), {3615, 420, ChooseWidth, RowHeight});
    m_chooseFont->setToolTip(QStringLiteral("Font..."));
    Label(panel, QStringLiteral("Allineamento:"), {120, 900, 1440, RowHeight});
    m_align = List(panel, QStringLiteral("cboAlign"), {1560, 900, 2430, ListHeight});
    Label(panel, QStringLiteral("Stile font:"), {120, 1320, 1440, RowHeight});
    m_fontStyle = List(panel, QStringLiteral("cboFontStyle"), {1560, 1320, 2430, ListHeight});
    m_antiAlias = CheckBox(panel, QStringLiteral("Usa antialias per visualizzare il testo"),
                           QStringLiteral("chkAntiAlias"), {120, 1800, 3870, 255});
}

void MainMenuStyleEditor::buildColourPanel(QWidget &panel)
{
    // Builds one caption and colour button at the given top. A caller that must reach the caption
    // later passes shownLabel; the transparency row does, because applyEnabling greys that caption
    // too.
    const auto row = [&panel](const QString &label, const QString &name, int top, QLabel **shownLabel = nullptr) {
        QLabel *made = Label(panel, label, {120, top, 2700, RowHeight});
        if (shownLabel)
            *shownLabel = made;
        return ColourButton(panel, name, {2880, top, ColorWidth, RowHeight});
    };
    m_back = row(QStringLiteral("Colore sfondo:"), QStringLiteral("cmdMenuBack"), 120);
    m_backOver = row(QStringLiteral("Colore sfondo su passaggio:"), QStringLiteral("cmdMenuBackOver"), 540);
    m_fontColor = row(QStringLiteral("Colore font:"), QStringLiteral("cmdMenuFont"), 960);
    m_fontOver = row(QStringLiteral("Colore font su passaggio:"), QStringLiteral("cmdMenuFontOver"), 1380);
    m_transparent = row(QStringLiteral("Colore esterno per la trasparenza:"), QStringLiteral("cmdTransparent"), 1800,
                        &m_transparentLabel);
}

void MainMenuStyleEditor::buildGraphicsPanel(QWidget &panel)
{
    const auto list = [&panel](const QString &label, const QString &name, int top) {
        Label(panel, label, {120, top, 1440, RowHeight});
        return List(panel, name, {1560, top, 2430, ListHeight});
    };
    m_shape = list(QStringLiteral("Forma:"), QStringLiteral("cboShape"), 60);
    m_oneShape = CheckBox(panel, QStringLiteral("Unisci forma dei pulsanti"), QStringLiteral("chkOneShape"),
                          {1560, 420, 2430, 255});
    m_style = list(QStringLiteral("Aspetto:"), QStringLiteral("cboStyle"), 750);
    m_border = list(QStringLiteral("Stile bordo:"), QStringLiteral("cboBorder"), 1140);
    m_swapColor = CheckBox(panel, QStringLiteral("Colora bordo su passaggio"), QStringLiteral("chkSwapColor"),
                           {1560, 1500, 2430, 255});
    m_light = list(QStringLiteral("Direz. luce:"), QStringLiteral("cboLight"), 1830);
    Label(panel, QStringLiteral("Fattore smusso:"), {120, 2220, 1440, RowHeight});
    m_cornerBar = NumberField(panel, m_corner, QStringLiteral("Corner"), {1560, 2220, NumberWidth, RowHeight}, 10, 100);
    // The steps are counted from the lower end: from 10 they give 30, 50, 70 and 90, and the last
    // one stops at 100.
    m_cornerBar->scrollBar().setSingleStep(20);
    Label(panel, QStringLiteral("Fattore sfumatura:"), {120, 2610, 1440, RowHeight});
    m_gradientBar = NumberField(panel, m_gradient, QStringLiteral("Gradient"), {1560, 2610, NumberWidth, RowHeight},
                                1, 6);
    // Text to start with only: 0 lies below both ranges, and SetData replaces it with the values
    // of the bars.
    for (QLineEdit *box : {m_corner, m_gradient})
        box->setText(QStringLiteral("0"));
}

// The custom box has no handler, so ticking it in DrawPreview does not start another redraw.
// Signals that carry a value are also joined to hidePreviewAndDraw, which takes none; Qt drops the
// extra argument.
void MainMenuStyleEditor::connectHandlers()
{
    connect(m_tabGroup, &QxButtonArray::Click, this, &MainMenuStyleEditor::ShowPanel);
    connect(m_oneShape, &QCheckBox::toggled, this, &MainMenuStyleEditor::hidePreviewAndDraw);
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_preview->hide();
        // The list position is used as the shape number. Position 18 leaves the box enabled, 0 and
        // 19 disable it; its tick is kept, so choosing a joinable shape again brings the joined
        // look back.
        m_oneShape->setEnabled(joinable(index));
        DrawPreview(true);
    });
    connect(m_backImage, &QCheckBox::toggled, this, [this](bool ticked) {
        // A picture has no "no colour": its face must have one.
        if (ticked) {
            // The replacement is one way: unticking the box later leaves White in place. While it
            // is ticked the background pickers do not offer the no-colour entry either, so NoColor
            // cannot come back through them.
            for (ColorButton *button : {m_back, m_backOver})
                if (button->BackColor() == NoColor)
                    SetColorButton(*button, White);
        }
        hidePreviewAndDraw();
    });
    connect(m_border, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The first entry, 0, and an empty choice, -1, both disable the box.
        m_swapColor->setEnabled(index > 0);
        DrawPreview(true);
    });
    for (QComboBox *list : {m_align, m_fontStyle, m_light, m_style})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { DrawPreview(true); });
    for (QCheckBox *box : {m_antiAlias, m_swapColor})
        connect(box, &QCheckBox::toggled, this, [this] { DrawPreview(true); });
    for (NumberBar *bar : {m_borderWidthBar, m_cornerBar, m_marginBar})
        connect(bar, &NumberBar::valueChanged, this, &MainMenuStyleEditor::hidePreviewAndDraw);
    connect(m_gradientBar, &NumberBar::valueChanged, this, [this] { DrawPreview(true); });
    connect(m_borderColor, &QPushButton::clicked, this, [this] { pickColor(*m_borderColor, false, true); });
    // The check box is read at the moment of the click, so the picker follows the current mode.
    connect(m_back, &QPushButton::clicked, this, [this] { pickColor(*m_back, !m_backImage->isChecked(), false); });
    connect(m_backOver, &QPushButton::clicked, this,
            [this] { pickColor(*m_backOver, !m_backImage->isChecked(), false); });
    connect(m_fontColor, &QPushButton::clicked, this, [this] { pickColor(*m_fontColor, false, false); });
    connect(m_fontOver, &QPushButton::clicked, this, [this] { pickColor(*m_fontOver, false, false); });
    // The outer colour is blended into the pictures' edges, so the preview,
    // which shows the built pictures, follows it too.
    connect(m_transparent, &QPushButton::clicked, this, [this] { pickColor(*m_transparent, false, false); });
    connect(m_chooseFont, &QPushButton::clicked, this, [this] {
        // The dialog works on m_font, the editor's own font, which both the preview and ItemHeight
        // use. A false result leaves the custom box and the preview alone.
        if (PickFont(m_font, *m_fontName))
            hidePreviewAndDraw();
    });
}

// ------------------------------------------------------------ the protocol

void MainMenuStyleEditor::SetData(const EditedObject &object)
{
    // With no style of this type the editor stays as it was. On a fresh one m_copy is then still
    // null and m_loaded false, so GetData and DrawPreview return early as well.
    const MenuButtonStyle *edited = object.as<MenuButtonStyle>();
    if (!edited)
        return;
    m_copy = std::make_unique<MenuButtonStyle>();
    m_copy->CopyProperties(*edited);
    // Until the lists are set from the style none of their entries is
    // chosen, so that setting each one is a choice and runs its rule.
    for (QComboBox *list : {m_align, m_fontStyle, m_shape, m_style, m_border, m_light})
        list->setCurrentIndex(-1);

    const MenuButtonStyle &style = *m_copy;
    // Can be set before the other controls: their handlers tick this box only through DrawPreview,
    // which returns while m_loaded is false.
    m_custom->setChecked(style.Custom());
    m_marginBar->setValue(style.MARGIN());
    m_borderWidthBar->setValue(style.BorderWidth());
    m_borderColor->setBackColor(style.BorderColor());
    m_swapColor->setChecked(style.SwapColor());
    SetColorButton(*m_back, style.BackColor());
    SetColorButton(*m_backOver, style.BackOverColor());
    m_fontColor->setBackColor(style.FontColor());
    m_fontOver->setBackColor(style.FontOverColor());
    m_transparent->setBackColor(style.TransparentColor());
    // The font is edited apart from m_copy and goes back into it in GetData.
    CopyFont(style.Font(), m_font);
    m_fontName->setText(FontCaption(m_font));
    m_align->setCurrentIndex(held(style.Align(), 0, m_align->count() - 1));
    m_fontStyle->setCurrentIndex(held(style.FontStyle(), 0, m_fontStyle->count() - 1));
    m_antiAlias->setChecked(style.AntiAlias());
    // Comes after the background colours, because ticking the box runs the rule that turns NoColor
    // into White. In the other order that rule would test the old colours, and a NoColor loaded
    // afterwards would stay on a picture button.
    m_backImage->setChecked(style.BackAsImage());
    m_shape->setCurrentIndex(held(style.Shape(), 0, m_shape->count() - 1));
    m_style->setCurrentIndex(held(style.Style(), 0, m_style->count() - 1));
    // Moving from -1 to the stored entry fires the signal even for 0, so the handler sets whether
    // the swap colour box is enabled. Without the reset above, a list already standing at 0 would
    // stay silent.
    m_border->setCurrentIndex(held(style.Border(), 0, m_border->count() - 1));
    m_light->setCurrentIndex(held(style.Light(), 0, m_light->count() - 1));
    m_oneShape->setChecked(style.OneShape());
    m_cornerBar->setValue(style.Corner());
    m_gradientBar->setValue(style.Gradient());
    // Each box shows its bar's value, also where the value did not move it.
    const std::pair<QLineEdit *, NumberBar *> fields[] = {
        {m_margin, m_marginBar},
        {m_borderWidth, m_borderWidthBar},
        {m_corner, m_cornerBar},
        {m_gradient, m_gradientBar}};
    for (const auto &[box, bar] : fields)
        box->setText(QString::number(bar->value()));
    // Must precede the draw, which does nothing while this is false. The false argument below
    // keeps the custom box as the style stored it.
    m_loaded = true;
    DrawPreview(false);
}

qint16 MainMenuStyleEditor::ItemHeight()
{
    // Adds 120 twips to the height of a text line and converts the sum to pixels. At 15 twips to
    // the pixel a line of 195 gives 315 / 15 = 21.
    const int twips = m_meter.TextHeight(m_font, QStringLiteral("X")) + 120;
    return static_cast<qint16>(Numeric::roundHalfEven(twips / static_cast<double>(TwipsPerPixel)));
}

void MainMenuStyleEditor::GetData(const EditedObject &object)
{
    MenuButtonStyle *edited = object.as<MenuButtonStyle>();
    // Without a loaded copy or a matching object nothing is written, so a call before SetData has
    // no effect.
    if (!edited || !m_copy)
        return;
    MenuButtonStyle &style = *m_copy;
    style.setCustom(m_custom->isChecked());
    style.setMARGIN(static_cast<qint16>(m_marginBar->value()));
    style.setBackColor(m_back->BackColor());
    style.setBorderWidth(static_cast<qint16>(m_borderWidthBar->value()));
    style.setBorderColor(m_borderColor->BackColor());
    style.setSwapColor(m_swapColor->isChecked());
    style.setBackOverColor(m_backOver->BackColor());
    style.setFontColor(m_fontColor->BackColor());
    style.setFontOverColor(m_fontOver->BackColor());
    style.setTransparentColor(m_transparent->BackColor());
    CopyFont(m_font, style.Font());
    // SetData has held each list to a valid entry, so the positions stored from here on are not
    // the -1 of an empty choice.
    style.setAlign(static_cast<qint16>(m_align->currentIndex()));
    style.setFontStyle(static_cast<qint16>(m_fontStyle->currentIndex()));
    style.setAntiAlias(m_antiAlias->isChecked());
    style.setBackAsImage(m_backImage->isChecked());
    style.setShape(static_cast<qint16>(m_shape->currentIndex()));
    style.setStyle(static_cast<qint16>(m_style->currentIndex()));
    style.setBorder(static_cast<qint16>(m_border->currentIndex()));
    style.setLight(static_cast<qint16>(m_light->currentIndex()));
    // Stores the tick even where the shape cannot be joined and the box is disabled; the preview's
    // settings leave it out in that case.
    style.setOneShape(m_oneShape->isChecked());
    style.setCorner(static_cast<qint16>(m_cornerBar->value()));
    style.setGradient(static_cast<qint16>(m_gradientBar->value()));
    // The height is derived from m_font at this point, so it follows a font chosen in this
    // session. Both this and the rebuild mark are set on the copy and therefore have to come
    // before CopyProperties hands it to the edited object.
    style.setHeight(ItemHeight());
    style.setReBuildBackImages(true);
    edited->CopyProperties(style);
}

// -------------------------------------------------------------- the preview

MenuButtonPreview::Settings MainMenuStyleEditor::settings() const
{
    // A snapshot of the controls, not of m_copy: the copy keeps the loaded values until GetData,
    // so reading it here would show the style without the user's changes.
    MenuButtonPreview::Settings s;
    s.menuType = m_menuType;
    s.borderWidth = m_borderWidthBar->value();
    s.margin = m_marginBar->value();
    s.font = m_font;
    s.back = m_back->BackColor();
    s.over = m_backOver->BackColor();
    s.border = m_borderColor->BackColor();
    s.text = m_fontColor->BackColor();
    s.textOver = m_fontOver->BackColor();
    // A list with nothing chosen reports -1, which is passed on as 0 for the alignment.
    s.align = std::max(0, m_align->currentIndex());
    s.image = m_backImage->isChecked();
    s.transparent = m_transparent->BackColor();
    s.swapColor = m_swapColor->isChecked();
    s.shape = m_shape->currentIndex();
    s.style = m_style->currentIndex();
    s.buttonBorder = m_border->currentIndex();
    s.light = m_light->currentIndex();
    s.corner = m_cornerBar->value();
    s.gradient = m_gradientBar->value();
    s.fontStyle = m_fontStyle->currentIndex();
    s.antiAlias = m_antiAlias->isChecked();
    // The tick counts only while the box is enabled, that is for shapes 1 to 18. With shape 0 a
    // ticked box still gives false here.
    s.oneShape = m_oneShape->isEnabled() && m_oneShape->isChecked();
    return s;
}

void MainMenuStyleEditor::DrawPreview(bool tick)
{
    if (!m_loaded)
        return;
    if (tick)
        m_custom->setChecked(true);
    // Drawing comes from a fresh snapshot each time, and the enabling follows each draw, so
    // handlers need not call applyEnabling themselves.
    m_preview->DrawPreview(settings());
    applyEnabling();
}

// The picture box splits the controls in two: unticked, the border's width and colour are
// available; ticked, antialiasing, the transparency colour and the fourth tab are. The values of
// disabled controls stay as they are and are still stored by GetData.
void MainMenuStyleEditor::applyEnabling()
{
    const bool image = m_backImage->isChecked();
    for (QWidget *each : std::initializer_list<QWidget *>{m_borderWidthBar, m_borderWidth, m_borderWidthLabel,
                                                          m_borderColor, m_borderColorLabel})
        each->setEnabled(!image);
    for (QWidget *each : std::initializer_list<QWidget *>{m_antiAlias, m_transparent, m_transparentLabel})
        each->setEnabled(image);
    m_tabs[3]->setState(image ? QxButton::NormalState : QxButton::DisabledState);
}

void MainMenuStyleEditor::hidePreviewAndDraw()
{
    // The items are hidden also when DrawPreview then returns early during loading; this class
    // never shows them itself and leaves that to the preview's own drawing.
    m_preview->hide();
    DrawPreview(true);
}

// ------------------------------------------------------------- the handlers

void MainMenuStyleEditor::ShowPanel(int panel)
{
    // Other numbers are ignored, which keeps the array accesses below within the four panels.
    if (panel < 0 || panel >= static_cast<int>(m_panels.size()))
        return;
    const WaitCursor busy;
    const auto index = static_cast<std::size_t>(panel);
    // Puts the panel beneath its sibling widgets, so it does not cover those it overlaps.
    m_panels[index]->lower();
    m_panels[index]->show();
    // Choosing the current tab again must not hide the panel just shown. The constructor relies on
    // this too: m_panel is already 0 when it calls ShowPanel(0).
    if (panel != m_panel)
        m_panels[static_cast<std::size_t>(m_panel)]->hide();
    // Each button is set in turn, so exactly one tab ends up pressed, also when the call came from
    // code and not from a click.
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setValue(i == index);
    m_panel = panel;
}

// The new colour stays in the button, from which settings and GetData read it. A false result
// returns before anything is hidden or ticked. The border colour is the one caller that asks for
// the preview to be hidden first.
void MainMenuStyleEditor::pickColor(ColorButton &button, bool offerNoColor, bool hidePreview)
{
    const auto invisible = offerNoColor ? ColorPicker::InvisibleEntry::Shown : ColorPicker::InvisibleEntry::Hidden;
    if (!PickButtonColor(button, invisible))
        return;
    if (hidePreview)
        m_preview->hide();
    DrawPreview(true);
}
