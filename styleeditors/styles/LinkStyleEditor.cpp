/*
 * Edits the colours, underline and mouse pointer of links, with three sample links that show the
 * result. SetData fills the controls from a private copy of the style, and the samples are then
 * drawn from the controls alone: ShowPreview handles colours and underline, pointerChanged the
 * pointer. GetData writes the controls back through the copy, which exists only after SetData. A
 * pointer picked by choosePointer is kept together with its path and file stamp, so that
 * pointerChanged can show it without reading the file again.
 */
#include "LinkStyleEditor.h"

#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "EditedObject.h"
#include "ErrorWords.h"
#include "LinkStyle.h"
#include "PathBox.h"
#include "PictureRoutines.h"
#include "PointerFile.h"
#include "Prompter.h"
#include "StyleEditorControls.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace StyleEditorControls;

namespace {

using Invisible = ColorPicker::InvisibleEntry;

constexpr int PointerFilterText = 3037;
constexpr int PointerTitleText = 3038;
const QString PointerPatterns = QStringLiteral("*.cur;*.ico;*.ani");
// 9.75 points are 13 pixels at 96 dpi (9.75 * 96 / 72).
constexpr double SamplePoints = 9.75;

// Places in twips.
const QRect settingsFrame(300, 1410, 4035, 3375);
const QRect previewFrame(4560, 1410, 4035, 3375);
constexpr int ButtonLeft = 2760;
constexpr int ButtonWidth = 735;
constexpr int RowHeight = 300;
constexpr int LabelLeft = 600;
const QRect underlineBox(600, 3690, 2655, 195);
// Label, box and button join without gaps: 600 + 840 = 1440, where the box starts, and 1440 + 2100
// = 3540, where the button starts.
const QRect pointerLabel(600, 4110, 840, 240);
const QRect pointerBox(1440, 4080, 2100, 300);
const QRect pointerButton(3540, 4080, 360, 300);
const QRect pointerNote(600, 4860, 7995, 480);

struct Sample
{
    const char *text;
    QPoint place;
};
// The order is fixed: ShowPreview colours sample 0 as active, 1 as visited and 2 as the link under
// the mouse.
const Sample samples[] = {
    {"Collegamento attivo", {5640, 2250}},
    {"Collegamento già visitato", {5460, 2790}},
    {"Collegamento al passaggio del mouse", {4980, 3330}},
};

// Centres a 240-high caption in a 300-high row and ends it 60 before the colour button. For top
// 1890 it runs from 1920 to 2160, 30 clear above and below, and from 600 to 2700 across.
QRect rowLabel(int top)
{
    return QRect(LabelLeft, top + 60 - 30, ButtonLeft - LabelLeft - 60, 240);
}

// Changes only the text role of the label's own palette, so a background colour set on the third
// sample survives.
void setTextColour(QLabel &label, Colour colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label.setPalette(palette);
}

} // namespace

LinkStyleEditor::LinkStyleEditor(QWidget *parent)
    : HostedEditor(parent)
{
    DrawFrame(*this, settingsFrame, QStringLiteral("Impostazioni"));
    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));

    Label(*this, QStringLiteral("Collegamento attivo:"), rowLabel(1890));
    m_active = Placed(new ColorButton(this), QStringLiteral("cmdLinkActive"), {ButtonLeft, 1890, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Collegamento già visitato:"), rowLabel(2310));
    m_visited =
        Placed(new ColorButton(this), QStringLiteral("cmdLinkVisited"), {ButtonLeft, 2310, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Collegamento su passaggio:"), rowLabel(2730));
    m_over = Placed(new ColorButton(this), QStringLiteral("cmdLinkOver"), {ButtonLeft, 2730, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Sfondo su passaggio:"), rowLabel(3150))
        ->setObjectName(QStringLiteral("lblLinkBackColorEnabled"));
    m_overBack =
        Placed(new ColorButton(this), QStringLiteral("cmdLinkOverBack"), {ButtonLeft, 3150, ButtonWidth, RowHeight});
    m_underline = Placed(new QCheckBox(QStringLiteral("Testo collegamento sottolineato"), this),
                         QStringLiteral("chkLinkUnder"), underlineBox);

    Label(*this, QStringLiteral("Puntatore:"), pointerLabel);
    m_icon = Placed(new PathBox(this), QStringLiteral("txtIcon"), pointerBox);
    m_chooseIcon = Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdIcon"), pointerButton);
    m_chooseIcon->setToolTip(QStringLiteral("Scegli..."));
    m_pointerNote = Placed(new QLabel(this), QStringLiteral("lblPointerNote"), pointerNote);
    m_pointerNote->setWordWrap(true);
    m_pointerNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pointerNote->hide();

    QFont sampleFont(QStringLiteral("Arial"));
    sampleFont.setPointSizeF(SamplePoints);
    // The count comes from m_samples, so the samples table needs at least as many entries.
    for (size_t i = 0; i < m_samples.size(); ++i) {
        QLabel *sample = new QLabel(QString::fromUtf8(samples[i].text), this);
        sample->setObjectName(QStringLiteral("lblLink%1").arg(i));
        sample->setFont(sampleFont);
        sample->move(TwipsToPixel(samples[i].place));
        // Needs the text and font already set, since the label takes its size from them.
        sample->adjustSize();
        m_samples[i] = sample;
    }
    // Only the link under the mouse has a background of its own.
    m_samples[2]->setAutoFillBackground(true);

    connect(m_active, &QPushButton::clicked, this, [this] { pickColor(*m_active, false); });
    connect(m_visited, &QPushButton::clicked, this, [this] { pickColor(*m_visited, false); });
    connect(m_over, &QPushButton::clicked, this, [this] { pickColor(*m_over, false); });
    // Only the background may be set to no colour; the three text colours are picked without that
    // entry.
    connect(m_overBack, &QPushButton::clicked, this, [this] { pickColor(*m_overBack, true); });
    connect(m_underline, &QCheckBox::toggled, this, &LinkStyleEditor::ShowPreview);
    connect(m_chooseIcon, &QPushButton::clicked, this, &LinkStyleEditor::choosePointer);
    // textChanged also fires when code sets the text, so SetData and choosePointer update the
    // samples' pointer through this connection without calling pointerChanged themselves.
    connect(m_icon, &QLineEdit::textChanged, this, &LinkStyleEditor::pointerChanged);
}

LinkStyleEditor::~LinkStyleEditor() = default;

QString LinkStyleEditor::CursorsFolder()
{
    return AppFolders::programFolder() + QStringLiteral("/Cursors");
}

void LinkStyleEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<LinkStyle>();
    m_copy->CopyProperties(*object.as<LinkStyle>());
    m_active->setBackColor(m_copy->ActiveColor());
    m_visited->setBackColor(m_copy->VisitedColor());
    m_over->setBackColor(m_copy->OverColor());
    SetColorButton(*m_overBack, m_copy->OverBackColor());
    // This may call ShowPreview early through toggled. That does no harm, as ShowPreview reads
    // only controls and runs again at the end.
    m_underline->setChecked(m_copy->Underline());
    m_icon->setText(m_copy->Icon());
    ShowPreview();
}

void LinkStyleEditor::GetData(const EditedObject &object)
{
    m_copy->setActiveColor(m_active->BackColor());
    m_copy->setVisitedColor(m_visited->BackColor());
    m_copy->setOverColor(m_over->BackColor());
    m_copy->setOverBackColor(m_overBack->BackColor());
    m_copy->setUnderline(m_underline->isChecked());
    // The path is stored as it stands in the box, even when pointerChanged could not show that
    // file.
    m_copy->setIcon(m_icon->text());
    object.as<LinkStyle>()->CopyProperties(*m_copy);
}

void LinkStyleEditor::ShowPreview()
{
    setTextColour(*m_samples[0], m_active->BackColor());
    setTextColour(*m_samples[1], m_visited->BackColor());
    setTextColour(*m_samples[2], m_over->BackColor());
    const Colour back = m_overBack->BackColor();
    QPalette palette = m_samples[2]->palette();
    // NoColor is replaced for the sample only, which then takes the editor's own background; the
    // button keeps NoColor, and GetData stores it.
    palette.setColor(QPalette::Window, ToQColor(back == NoColor ? EditorBackColor : back));
    m_samples[2]->setPalette(palette);
    for (QLabel *sample : m_samples) {
        QFont font = sample->font();
        font.setUnderline(m_underline->isChecked());
        sample->setFont(font);
    }
}

void LinkStyleEditor::pickColor(ColorButton &button, bool offerNoColor)
{
    // The samples are redrawn only if PickButtonColor reports true; otherwise they already match
    // the buttons.
    if (PickButtonColor(button, offerNoColor ? Invisible::Shown : Invisible::Hidden))
        ShowPreview();
}

void LinkStyleEditor::choosePointer()
{
    const QString filter = FileFilter({{GetResText(PointerFilterText), PointerPatterns}});
    const QString chosen = ShowOpenDialog(filter, GetResText(PointerTitleText), FileSelection::Single, CursorsFolder());
    if (chosen.isEmpty())
        return;
    // A file that is no pointer is told at once, and the pointer stays; the
    // samples show what was read here.
    const FileStamp stamp = FileStampOf(chosen);
    // The stamp was taken before this read. If the file changes in between, the stamp no longer
    // matches and pointerChanged loads the file afresh.
    const PictureFileRead read = ReadPointerFile(chosen);
    // Nothing has been stored up to here, so a refused file leaves the box and the pointer chosen
    // earlier as they were.
    if (Prompter::current().refused(ErrorWords::PictureRefusal(chosen, read.error)))
        return;
    // These three belong together and must be set before setText, which runs pointerChanged at
    // once; that method compares path and stamp to decide whether the kept pointer applies.
    m_chosenFile = chosen;
    m_chosenStamp = stamp;
    m_chosenPointer = PointerFile::FromBytes(read.bytes);
    m_icon->setText(chosen);
}

void LinkStyleEditor::pointerChanged()
{
    // A note about the previous file must not outlive it; it is shown again below if the new one
    // fails too.
    m_pointerNote->hide();
    const QString file = m_icon->text();
    if (file.isEmpty()) {
        // An empty box means no pointer of its own: the samples fall back to the cursor of the
        // widget around them.
        for (QLabel *sample : m_samples)
            sample->unsetCursor();
        return;
    }
    // The path alone is not enough: a file rewritten under the same name has another stamp and is
    // loaded again.
    const bool chosen = file == m_chosenFile && FileStampOf(file) == m_chosenStamp;
    const std::optional<QCursor> pointer = chosen ? m_chosenPointer : PointerFile::Load(file);
    // Covers both sources, the kept pointer and the fresh load. Returning here leaves the samples'
    // cursors untouched, which is what the note tells the user.
    if (!pointer) {
        m_pointerNote->setText(QStringLiteral("Questo file non può essere mostrato come puntatore "
                                              "nell'anteprima, che mantiene il puntatore precedente."));
        m_pointerNote->show();
        return;
    }
    for (QLabel *sample : m_samples)
        sample->setCursor(*pointer);
}
