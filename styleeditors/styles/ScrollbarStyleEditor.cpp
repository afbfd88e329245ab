/*
 * Edits the seven scroll-bar colours and the switch that turns them on, with a live preview.
 * SetData fills the controls from a private copy of the style, and GetData writes them back
 * through that copy, so SetData must come first. In between, the buttons and the check box hold
 * the current state, and ShowPreview reads it from them, not from the copy. The preview has two
 * layers: the page in the browser view and, over its right edge, the painted sample bar.
 */
#include "ScrollbarStyleEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditedObject.h"
#include "PreviewView.h"
#include "ScrollbarPreviewPage.h"
#include "ScrollbarSample.h"
#include "ScrollbarStyle.h"
#include "StyleEditorControls.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QPushButton>

using namespace StyleEditorControls;

namespace {

// Places in twips.
const QRect settingsFrame(1260, 1440, 3975, 3165);
const QRect customBox(1320, 1350, 2775, 195);
const QRect previewFrame(5760, 1350, 1515, 3255);
const QRect browser(6060, 1800, 615, 2535);
constexpr int ButtonLeft = 3840;
constexpr int ButtonWidth = 735;
constexpr int RowHeight = 300;
constexpr int LabelLeft = 1680;
// The page's block is taller than the preview, which so shows a scroll bar.
constexpr int PageHeight = 300;

// The rows from top to bottom: the button's index and its caption.
struct Row
{
    int index;
    int top;
    const char *caption;
};
// The index is the colour's place in ScrollbarPreviewPage::Colours, not the row's position: the
// second row from the top is the track, index 2.
const Row rows[] = {
    {0, 1800, "Superficie dei cursori:"},     {2, 2160, "Sfondo cursore centrale:"},
    {1, 2520, "Freccia superione e inferiore:"}, {4, 2880, "Bordo interno superiore:"},
    {3, 3240, "Bordo interno inferiore:"},    {5, 3600, "Bordo esterno superiore:"},
    {6, 3960, "Bordo esterno inferiore:"},
};

} // namespace

ScrollbarStyleEditor::ScrollbarStyleEditor(QWidget *parent)
    : HostedEditor(parent)
{
    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));
    DrawFrame(*this, settingsFrame, QString());
    m_custom = FrameCheckBox(*this, QStringLiteral("Attiva impostazioni personalizzate"), QStringLiteral("chkDefault"),
                             customBox);
    for (const Row &row : rows) {
        Label(*this, QString::fromUtf8(row.caption),
                   QRect(LabelLeft, row.top + 60 - 30, ButtonLeft - LabelLeft - 60, 240));
        ColorButton *button = Placed(new ColorButton(this), QStringLiteral("cmdColor%1").arg(row.index),
                                     {ButtonLeft, row.top, ButtonWidth, RowHeight});
        m_colors[static_cast<size_t>(row.index)] = button;
        connect(button, &QPushButton::clicked, this, [this, index = row.index] { colorClicked(index); });
    }
    m_preview = Placed(new PreviewView(this), QStringLiteral("wbrBrowser"), browser);
    m_sample = new ScrollbarSample(this);
    m_sample->setObjectName(QStringLiteral("scrollbarSample"));
    // right() is the last column inside the view, hence the + 1 below: a view that starts at 100
    // and is 41 wide ends at 140, and the 17-pixel sample covers 124 to 140.
    const QRect view = m_preview->geometry();
    m_sample->setGeometry(view.right() + 1 - ScrollbarSample::BarWidth, view.top(), ScrollbarSample::BarWidth,
                          view.height());
    // PageHeight repeats the 300px block that ScrollbarPreviewPage::Text writes; change both
    // together, or the thumb no longer matches the page.
    m_sample->setProportion(view.height(), PageHeight);
    // Stays hidden until ShowPreview knows whether the page could be shown.
    m_sample->hide();

    connect(m_custom, &QCheckBox::toggled, this, &ScrollbarStyleEditor::ShowPreview);
}

// Deleting the copy needs the full ScrollbarStyle type, which the header only declares.
ScrollbarStyleEditor::~ScrollbarStyleEditor() = default;

void ScrollbarStyleEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<ScrollbarStyle>();
    m_copy->CopyProperties(*object.as<ScrollbarStyle>());
    // The flag is the tick itself: here Default() being true means that the custom colours are on.
    m_custom->setChecked(m_copy->Default());
    const ScrollbarPreviewPage::Colours colours{m_copy->Face(),     m_copy->Arrow(),   m_copy->Track(),
                                                m_copy->Shadow(),   m_copy->HighLight(), m_copy->Light3d(),
                                                m_copy->DarkShadow()};
    for (size_t i = 0; i < colours.size(); ++i)
        m_colors[i]->setBackColor(colours[i]);
    // Set only after the buttons are filled: on the first load, ticking the box above already
    // calls ShowPreview, which must not draw from buttons that have no colours yet.
    m_loaded = true;
    ShowPreview();
}

void ScrollbarStyleEditor::GetData(const EditedObject &object)
{
    m_copy->setDefault(m_custom->isChecked());
    m_copy->setFace(m_colors[0]->BackColor());
    m_copy->setArrow(m_colors[1]->BackColor());
    m_copy->setTrack(m_colors[2]->BackColor());
    m_copy->setShadow(m_colors[3]->BackColor());
    m_copy->setHighLight(m_colors[4]->BackColor());
    m_copy->setLight3d(m_colors[5]->BackColor());
    m_copy->setDarkShadow(m_colors[6]->BackColor());
    object.as<ScrollbarStyle>()->CopyProperties(*m_copy);
}

void ScrollbarStyleEditor::ShowPreview()
{
    if (!m_loaded)
        return;
    ScrollbarPreviewPage::Colours colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = m_colors[i]->BackColor();
    const bool custom = m_custom->isChecked();
    // The first page is navigated to; later ones refresh the view.
    m_preview->showPage(ScrollbarPreviewPage::Text(custom, colours),
                        m_navigated ? PreviewView::Load::Refresh : PreviewView::Load::Navigate);
    m_navigated = true;
    // The buttons keep their colours while the box is unticked, but the sample then shows the
    // plain ones.
    m_sample->setColours(custom ? colours : ScrollbarSample::PlainColours());
    // A bar over an error would be misleading, so the sample goes away with the page.
    m_sample->setVisible(!m_preview->showsError());
    m_sample->raise();
}

void ScrollbarStyleEditor::colorClicked(int index)
{
    // Ticking the box shows the colours when they were off.
    m_custom->setChecked(true);
    // If the box was off, ticking it has already redrawn the preview through toggled; this second
    // redraw is for a newly picked colour.
    if (PickButtonColor(*m_colors[static_cast<size_t>(index)], ColorPicker::InvisibleEntry::Hidden))
        ShowPreview();
}
