/*
 * Edits the look of the title and path lines and shows a sample of both beside the settings.
 * SetData copies the style into m_copy and fills the controls from it; from then on visibility,
 * colours and alignment live in the controls, while the fonts are changed straight in m_copy.
 * ShowPreview therefore draws from both places. GetData gathers the controls into m_copy and
 * copies the result over the caller's object. m_copy is null until SetData has run, and GetData
 * and chooseFont use it unchecked, so SetData must come first.
 */
#include "TitleBarEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "ControlColors.h"
#include "EditedObject.h"
#include "StyleEditorControls.h"
#include "TitleBarPreview.h"
#include "TitleBarStyle.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace StyleEditorControls;

namespace {

constexpr Colour PreviewBackColor = 0x00F8F8F8;
// Indexes into m_previewLines; they must match the order in which the constructor creates the two
// labels.
constexpr int TitleLine = 0;
constexpr int PathLine = 1;

// Places in twips.
const QRect settingsFrame(120, 1080, 4395, 4035);
const QRect previewFrame(4680, 1080, 4395, 3375);
// Lies inside previewFrame with 150 twips to spare on either side: 4830 - 4680 at the left, 9075 -
// 8925 at the right.
const QRect previewPicture(4830, 1380, 4095, 2895);
// Columns shared by the rows. The font box ends at 1500 + 2280 = 3780, 60 before its button; the
// font button (3840 + 375) and the colour button (3600 + 615) both end at 4215.
constexpr int Left = 300;
constexpr int BoxLeft = 1500;
constexpr int BoxWidth = 2280;
constexpr int ButtonLeft = 3840;
constexpr int ButtonWidth = 375;
constexpr int ColorLeft = 3600;
constexpr int ColorWidth = 615;
constexpr int RowHeight = 300;
constexpr int LabelHeight = 255;
// Captions start 45 lower than the box beside them, so that with their height of 255 they end
// level with the 300-high row.
constexpr int LabelDrop = 45;

} // namespace

TitleBarEditor::TitleBarEditor(QWidget *parent)
    : HostedEditor(parent)
    , m_visible(new QCheckBox(QStringLiteral("Visualizza il titolo delle pagine"), this))
    , m_font(new QLineEdit(this))
    , m_fontButton(new QPushButton(QStringLiteral("..."), this))
    , m_color(new ColorButton(this))
    , m_pathVisible(new QCheckBox(QStringLiteral("Visualizza il percorso della pagina"), this))
    , m_pathFont(new QLineEdit(this))
    , m_pathFontButton(new QPushButton(QStringLiteral("..."), this))
    , m_pathColor(new ColorButton(this))
    , m_align(new QComboBox(this))
    , m_preview(new QFrame(this))
    , m_previewLines{new QLabel(QStringLiteral("Titolo della Pagina"), m_preview),
                     new QLabel(QStringLiteral("Livello 1 > Livello 2 > Livello 3"), m_preview)}
{
    m_visible->setObjectName(QStringLiteral("chkVisible"));
    m_font->setObjectName(QStringLiteral("txtFont"));
    m_fontButton->setObjectName(QStringLiteral("cmdFont"));
    m_color->setObjectName(QStringLiteral("cmdColor"));
    m_pathVisible->setObjectName(QStringLiteral("chkPathVisible"));
    m_pathFont->setObjectName(QStringLiteral("txtPathFont"));
    m_pathFontButton->setObjectName(QStringLiteral("cmdPathFont"));
    m_pathColor->setObjectName(QStringLiteral("cmdPathColor"));
    m_align->setObjectName(QStringLiteral("cboAlign"));
    m_preview->setObjectName(QStringLiteral("picPreview"));

    DrawFrame(*this, settingsFrame, QStringLiteral("Impostazioni"));
    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));

    place(*m_visible, {Left, 1380, 3900, LabelHeight});
    Label(*this, QStringLiteral("Tipo di font:"), {Left, 1800 + LabelDrop, BoxLeft - Left, LabelHeight});
    place(*m_font, {BoxLeft, 1800, BoxWidth, RowHeight});
    place(*m_fontButton, {ButtonLeft, 1800, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore titolo delle pagine:"),
          {Left, 2280 + LabelDrop, ColorLeft - Left, LabelHeight});
    place(*m_color, {ColorLeft, 2280, ColorWidth, RowHeight});

    place(*m_pathVisible, {Left, 2940, 3900, LabelHeight});
    Label(*this, QStringLiteral("Tipo di font:"), {Left, 3360 + LabelDrop, BoxLeft - Left, LabelHeight});
    place(*m_pathFont, {BoxLeft, 3360, BoxWidth, RowHeight});
    place(*m_pathFontButton, {ButtonLeft, 3360, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore del percorso:"), {Left, 3840 + LabelDrop, ColorLeft - Left, LabelHeight});
    place(*m_pathColor, {ColorLeft, 3840, ColorWidth, RowHeight});

    Label(*this, QStringLiteral("Allineamento:"), {Left, 4560 + LabelDrop, BoxLeft - Left, LabelHeight});
    place(*m_align, {BoxLeft, 4560, 1800, 315});
    // Each entry carries the alignment its sample lines take.
    const QStringList captions = TitleBarPreview::AlignCaptions();
    // The row number is the style's Align value: SetData and GetData carry it over unconverted, so
    // the order of the captions matters.
    for (int align = 0; align < captions.size(); ++align)
        m_align->addItem(captions.at(align), QVariant::fromValue(TitleBarPreview::LabelAlignment(align).toInt()));

    for (QLineEdit *box : {m_font, m_pathFont}) {
        // The boxes hold only a caption of the font; the font itself changes through PickFont, so
        // typed text would have nothing to act on.
        box->setReadOnly(true);
        SelectAllOnFocus(*box);
    }
    for (QPushButton *button : {m_fontButton, m_pathFontButton})
        button->setToolTip(QStringLiteral("Scegli..."));

    place(*m_preview, previewPicture);
    m_preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_preview->setAutoFillBackground(true);
    QPalette shade = m_preview->palette();
    shade.setColor(QPalette::Window, ControlColor(PreviewBackColor));
    m_preview->setPalette(shade);
    for (QLabel *line : m_previewLines) {
        line->setTextFormat(Qt::PlainText);
        line->setAttribute(Qt::WA_TranslucentBackground);
    }

    // Connected after the list is filled, because the first addItem already moves the current row
    // from -1 to 0 and would call ShowPreview.
    connect(m_visible, &QCheckBox::toggled, this, &TitleBarEditor::ShowPreview);
    connect(m_pathVisible, &QCheckBox::toggled, this, &TitleBarEditor::ShowPreview);
    connect(m_align, &QComboBox::currentIndexChanged, this, &TitleBarEditor::ShowPreview);
    connect(m_fontButton, &QPushButton::clicked, this, [this] { chooseFont(false); });
    connect(m_pathFontButton, &QPushButton::clicked, this, [this] { chooseFont(true); });
    connect(m_color, &QPushButton::clicked, this, [this] { chooseColor(*m_color); });
    connect(m_pathColor, &QPushButton::clicked, this, [this] { chooseColor(*m_pathColor); });
}

TitleBarEditor::~TitleBarEditor() = default;

void TitleBarEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<TitleBarStyle>();
    m_copy->CopyProperties(*object.as<TitleBarStyle>());
    // The setters below emit change signals. On the first call m_ready is still false, so
    // ShowPreview ignores them until the controls are all filled.
    m_visible->setChecked(m_copy->Visible());
    m_pathVisible->setChecked(m_copy->PathVisible());
    m_font->setText(FontCaption(m_copy->Font()));
    m_pathFont->setText(FontCaption(m_copy->PathFont()));
    m_color->setBackColor(m_copy->Color());
    m_pathColor->setBackColor(m_copy->PathColor());
    // An alignment the list does not offer (justified, from another tool)
    // selects nothing and stays as it is unless the user picks one.
    const int align = m_copy->Align();
    m_align->setCurrentIndex(align >= 0 && align < m_align->count() ? align : -1);
    m_ready = true;
    ShowPreview();
}

void TitleBarEditor::ShowPreview()
{
    if (!m_ready)
        return;
    QLabel &title = *m_previewLines[TitleLine];
    QLabel &path = *m_previewLines[PathLine];
    // Both lines stay hidden while fonts, places and colours change, and come back at the end in
    // their final state.
    title.hide();
    path.hide();
    title.setFont(m_copy->Font().toQFont());
    path.setFont(m_copy->PathFont().toQFont());
    // The size hints depend on the fonts, so they are read only after setFont.
    const TitleBarPreview::Lines lines =
        TitleBarPreview::LayOut(m_preview->size(), title.sizeHint().height(), path.sizeHint().height());
    title.setGeometry(lines.title);
    path.setGeometry(lines.path);

    const auto paint = [](QLabel &label, Colour colour) {
        QPalette shade = label.palette();
        shade.setColor(QPalette::WindowText, ControlColor(colour));
        label.setPalette(shade);
    };
    paint(title, m_color->BackColor());
    paint(path, m_pathColor->BackColor());
    // With nothing selected the index is -1, for which LabelAlignment gives left, so a justified
    // style is sampled flush left.
    const Qt::Alignment alignment = TitleBarPreview::LabelAlignment(m_align->currentIndex()) | Qt::AlignVCenter;
    title.setAlignment(alignment);
    path.setAlignment(alignment);

    title.setVisible(m_visible->isChecked());
    path.setVisible(m_pathVisible->isChecked());
    m_preview->update();
}

void TitleBarEditor::chooseFont(bool path)
{
    // The flag selects font and box together, so that the caption written belongs to the font
    // changed.
    if (PickFont(path ? m_copy->PathFont() : m_copy->Font(), *(path ? m_pathFont : m_font)))
        ShowPreview();
}

void TitleBarEditor::chooseColor(ColorButton &button)
{
    // The picked colour stays in the button until GetData; m_copy keeps the old one meanwhile.
    if (PickButtonColor(button, ColorPicker::InvisibleEntry::Hidden))
        ShowPreview();
}

void TitleBarEditor::GetData(const EditedObject &object)
{
    m_copy->setVisible(m_visible->isChecked());
    m_copy->setPathVisible(m_pathVisible->isChecked());
    m_copy->setColor(m_color->BackColor());
    m_copy->setPathColor(m_pathColor->BackColor());
    // Without a selected row m_copy keeps the Align that SetData read, so a value such as 3 goes
    // back unchanged.
    if (m_align->currentIndex() >= 0)
        m_copy->setAlign(static_cast<qint16>(m_align->currentIndex()));
    // The fonts were edited in the working copy itself.
    object.as<TitleBarStyle>()->CopyProperties(*m_copy);
}
