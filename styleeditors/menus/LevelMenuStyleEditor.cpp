/*
 * Edits one MenuLevelStyle through a fixed form with a live preview page. SetData fills a working
 * copy and the controls from the edited object, and GetData writes the controls back through that
 * copy, so SetData has to run first. Width, border, opacity and colours stay in their controls
 * until controlsStyle gathers them, while the font is changed in the working copy itself. Changes
 * that show in the preview go through ShowPreview, which does nothing until loading is finished.
 */
#include "LevelMenuStyleEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditedObject.h"
#include "MenuLevelStyle.h"
#include "MenuPreviewBlocks.h"
#include "NumberBar.h"
#include "PreviewPage.h"
#include "PreviewView.h"
#include "StyleEditorControls.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace StyleEditorControls;

namespace {

using Invisible = ColorPicker::InvisibleEntry;

constexpr int MinWidth = 30;
constexpr int MaxWidth = 150;
constexpr int MinBorder = 0;
constexpr int MaxBorder = 5;
constexpr int MinAlpha = 1;
constexpr int MaxAlpha = 100;

// Places in twips.
const QRect settingsFrame(180, 1440, 3975, 3885);
// Spans 1350 to 1545, across the settings frame's top edge at 1440, so the check box sits on the
// frame line.
const QRect customBox(240, 1350, 2835, 195);
const QRect previewFrame(4440, 1230, 4395, 4095);
const QRect browser(4740, 1680, 3795, 3435);
constexpr int LabelLeft = 600;
constexpr int LabelOffset = 60;
constexpr int FontLabelOffset = 45;
constexpr int ButtonWidth = 735;
constexpr int RowHeight = 300;

// A caption beside a control whose top is at top and left at right.
QRect labelPlace(int top, int right, int offset = LabelOffset)
{
    // The caption ends 60 twips before its control: for top 1800 and right 1995 it starts at 1830
    // and is 1995 - 600 - 60 = 1335 wide, ending at 1935.
    return QRect(LabelLeft, top + offset - 30, right - LabelLeft - 60, 240);
}

} // namespace

LevelMenuStyleEditor::LevelMenuStyleEditor(QWidget *parent)
    : HostedEditor(parent)
{
    DrawFrame(*this, settingsFrame, QString());
    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));
    m_custom = FrameCheckBox(*this, QStringLiteral("Attiva impostazioni personalizzate"),
                             QStringLiteral("chkMenuDefault"), customBox);

    Label(*this, QStringLiteral("Larghezza celle:"), labelPlace(1800, 1995));
    const NumberControls width = AddNumberField(*this, QStringLiteral("txtWidth"), {1995, 1800, 735, RowHeight},
                                             QStringLiteral("vsbWidth"), {2445, 1830, 255, 240}, MinWidth, MaxWidth);
    m_width = width.box;
    m_widthBar = width.bar;

    Label(*this, QStringLiteral("Spessore bordo:"), labelPlace(2160, 1995));
    const NumberControls border =
        AddNumberField(*this, QStringLiteral("txtBorderWidth"), {1995, 2160, 735, RowHeight},
                       QStringLiteral("vsbBorderWidth"), {2445, 2190, 255, 240}, MinBorder, MaxBorder);
    m_borderWidth = border.box;
    m_borderWidthBar = border.bar;

    Label(*this, QStringLiteral("Colore bordo:"), labelPlace(2520, 1980));
    m_borderColor = Placed(new ColorButton(this), QStringLiteral("cmdBorderColor"), {1980, 2520, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore sfondo:"), labelPlace(3000, 2880));
    m_back = Placed(new ColorButton(this), QStringLiteral("cmdMenuBack"), {2880, 3000, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore sfondo su passaggio:"), labelPlace(3360, 2880));
    m_backOver = Placed(new ColorButton(this), QStringLiteral("cmdMenuBackOver"), {2880, 3360, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore font:"), labelPlace(3720, 2880));
    m_fontColor = Placed(new ColorButton(this), QStringLiteral("cmdMenuFont"), {2880, 3720, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore font su passaggio:"), labelPlace(4080, 2880));
    m_fontOver = Placed(new ColorButton(this), QStringLiteral("cmdMenuFontOver"), {2880, 4080, ButtonWidth, RowHeight});

    Label(*this, QStringLiteral("Tipo di font:"), labelPlace(4500, 1635, FontLabelOffset));
    m_fontName = Placed(new QLineEdit(this), QStringLiteral("txtMenuFontName"), {1635, 4500, 1605, RowHeight});
    m_fontName->setReadOnly(true);
    m_chooseFont = Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdMenuFontName"),
                          {3240, 4500, 360, RowHeight});
    m_chooseFont->setToolTip(QStringLiteral("Scegli..."));

    Label(*this, QStringLiteral("Opacità:"), labelPlace(4860, 1635));
    const NumberControls alpha = AddNumberField(*this, QStringLiteral("txtMenuAlpha"), {1635, 4860, 735, RowHeight},
                                             QStringLiteral("vsbMenuAlpha"), {2085, 4890, 255, 240}, MinAlpha, MaxAlpha);
    m_alpha = alpha.box;
    m_alphaBar = alpha.bar;

    m_preview = Placed(new PreviewView(this), QStringLiteral("wbrBrowser"), browser);

    // valueChanged can also fire while SetData fills the bars; on a fresh editor m_loaded is still
    // false then, so ShowPreview returns without ticking the custom box.
    connect(m_widthBar, &NumberBar::valueChanged, this, [this] { ShowPreview(true); });
    connect(m_borderWidthBar, &NumberBar::valueChanged, this, [this] { ShowPreview(true); });
    // The opacity is not previewed; typing a width or an opacity is a change.
    for (QLineEdit *typed : {m_width, m_alpha})
        connect(typed, &QLineEdit::textChanged, m_custom, [this] { m_custom->setChecked(true); });
    connect(m_borderColor, &QPushButton::clicked, this, [this] { pickColor(*m_borderColor, false); });
    connect(m_fontColor, &QPushButton::clicked, this, [this] { pickColor(*m_fontColor, false); });
    connect(m_fontOver, &QPushButton::clicked, this, [this] { pickColor(*m_fontOver, false); });
    // The two backgrounds pass true and so offer the no-colour entry; the border and font colours
    // above do not.
    connect(m_back, &QPushButton::clicked, this, [this] { pickColor(*m_back, true); });
    connect(m_backOver, &QPushButton::clicked, this, [this] { pickColor(*m_backOver, true); });
    connect(m_chooseFont, &QPushButton::clicked, this, &LevelMenuStyleEditor::chooseFont);
}

// Defined here, where MenuLevelStyle is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete m_copy.
LevelMenuStyleEditor::~LevelMenuStyleEditor() = default;

// The object must hold a MenuLevelStyle. Its properties are copied first, so the controls work
// against m_copy and the object is written only in GetData.
void LevelMenuStyleEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<MenuLevelStyle>();
    m_copy->CopyProperties(*object.as<MenuLevelStyle>());
    m_widthBar->setValue(m_copy->Width());
    m_borderWidthBar->setValue(m_copy->BorderWidth());
    m_borderColor->setBackColor(m_copy->BorderColor());
    SetColorButton(*m_back, m_copy->BackColor());
    SetColorButton(*m_backOver, m_copy->BackOverColor());
    m_fontColor->setBackColor(m_copy->FontColor());
    m_fontOver->setBackColor(m_copy->FontOverColor());
    m_fontName->setText(FontCaption(m_copy->Font()));
    m_alphaBar->setValue(m_copy->Alpha());
    // Last: the number boxes tick it while they are filled.
    m_custom->setChecked(m_copy->Custom());
    // Has to come before the call below, which would otherwise return at once. Passing false
    // leaves the custom box as the style stored it.
    m_loaded = true;
    ShowPreview(false);
}

void LevelMenuStyleEditor::GetData(const EditedObject &object)
{
    m_copy->CopyProperties(controlsStyle());
    object.as<MenuLevelStyle>()->CopyProperties(*m_copy);
}

// Starts from m_copy so that the font, which chooseFont edits there, is carried along; the setters
// then lay the controls' values over it. m_copy itself stays unchanged, so the preview can call
// this after each change.
MenuLevelStyle LevelMenuStyleEditor::controlsStyle() const
{
    MenuLevelStyle style;
    style.CopyProperties(*m_copy);
    style.setCustom(m_custom->isChecked());
    style.setBorderWidth(static_cast<qint16>(m_borderWidthBar->value()));
    style.setBorderColor(m_borderColor->BackColor());
    style.setBackColor(m_back->BackColor());
    style.setBackOverColor(m_backOver->BackColor());
    style.setFontColor(m_fontColor->BackColor());
    style.setFontOverColor(m_fontOver->BackColor());
    style.setAlpha(static_cast<qint16>(m_alphaBar->value()));
    style.setWidth(static_cast<qint16>(m_widthBar->value()));
    return style;
}

void LevelMenuStyleEditor::ShowPreview(bool tick)
{
    if (!m_loaded)
        return;
    // Ticked before controlsStyle runs, because that reads the box; in the other order the page
    // would be built from a style still marked as not custom.
    if (tick)
        m_custom->setChecked(true);
    const MenuLevelStyle look = controlsStyle();
    // The first page is navigated to and later ones refresh the view. m_navigated is not reset, so
    // this also holds after another SetData.
    m_preview->showPage(PreviewPage::WithBlocks(MenuPreviewBlocks::LevelHead(look), MenuPreviewBlocks::LevelBody(look)),
                        m_navigated ? PreviewView::Load::Refresh : PreviewView::Load::Navigate);
    m_navigated = true;
}

// The chosen colour stays in the button, where controlsStyle reads it. On a false result neither
// the custom box nor the preview changes.
void LevelMenuStyleEditor::pickColor(ColorButton &button, bool offerNoColor)
{
    if (PickButtonColor(button, offerNoColor ? Invisible::Shown : Invisible::Hidden))
        ShowPreview(true);
}

// Works on the font inside m_copy, so SetData must have run. The read-only name box shows its
// caption and is not read back.
void LevelMenuStyleEditor::chooseFont()
{
    if (PickFont(m_copy->Font(), *m_fontName))
        ShowPreview(true);
}
