/*
 * Builds the two panels of the slide-show editor and carries values between their controls and the
 * working copy. The constructor creates the controls, LoadControls fills them from the copy, and
 * StoreControls writes the settings back and tells whether there is a slide. The slides take
 * another path: the list panel works on the copy's own list, and each slide's dialog opens on the
 * item there. The frame preview is drawn from the controls, not from the copy, so it shows
 * settings that are not stored yet; m_filled holds it back until the first load is complete.
 */
#include "SlideShowEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "NumberBox.h"
#include "Page.h"
#include "PictureItems.h"
#include "PictureListPanel.h"
#include "PicturePreviews.h"
#include "PreviewPicture.h"
#include "StyleEditorControls.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace StyleEditorControls;

// Places in twips of the editor (the panels begin 525 twips down).
const QRect previewFrameTwips(4890, 1185, 4095, 4815);

const QRect frameFrameTwips(120, 1185, 4395, 3315);
const QRect lookFrameTwips(4680, 1185, 4425, 3315);
// Centred across lookFrameTwips: 615 twips stay free on the left (5295 - 4680) and on the right
// (9105 - 8490).
const QRect previewTwips(5295, 1530, 3195, 2715);
const QRect showFrameTwips(120, 4620, 8985, 1770);
constexpr int FieldLabelLeft = 300;
constexpr int FieldLabelWidth = 2460;
constexpr int FieldLeft = 2880;
// Rows 0 to 4 stand for margin, outer colour, inner colour, width and height, 540 twips apart. The
// last field ends at 4035, inside the frame's foot at 4500; a further row needs its own entry
// here, as the helpers below index without a check.
constexpr int FieldTops[] = {1560, 2100, 2640, 3180, 3720};
constexpr int NumberWidth = 900;
constexpr int ColourWidth = 735;
constexpr int FieldHeight = 315;
const QRect effectLabelTwips(300, 4935, 3600, 255);
const QRect effectTwips(4020, 4890, 3900, 315);
const QRect delayLabelTwips(300, 5355, 3600, 255);
const QRect delayTwips(4020, 5310, 900, 315);
const QRect fullScreenTwips(300, 5730, 6000, 255);
const QRect autoStartTwips(300, 6000, 6000, 255);

// The transitions, in the order of their numbers.
const char *const EffectNames[SlideShowEditor::EffectCount] = {
    "Apertura verticale",
    "Apertura orizzontale",
    "Chiusura verticale",
    "Chiusura orizzontale",
    "Veneziana verso l'alto",
    "Veneziana verso il basso",
    "Veneziana verso sinistra",
    "Veneziana verso destra",
    "Scacchiera verso l'alto",
    "Scacchiera verso il basso",
    "Scacchiera verso sinistra",
    "Scacchiera verso destra",
    "Dissolvenza incrociata",
    "Dissolvenza da sinistra a destra",
    "Dissolvenza da destra a sinistra",
    "Dissolvenza dall'alto al basso",
    "Dissolvenza dal basso all'alto",
    "Inserimento",
    "Angoli in uscita",
    "Angoli in entrata",
    "Rombo in uscita",
    "Rombo in entrata",
    "Cerchio in uscita",
    "Cerchio in entrata",
    "Croce in uscita",
    "Croce in entrata",
    "Quadrato in uscita",
    "Quadrato in entrata",
    "Stella in uscita",
    "Stella in entrata",
    "Veneziana circolare",
    "Veneziana semicircolare in uscita",
    "Veneziana semicircolare dall'angolo",
    "Girandola",
    "Linee orizzontali casuali",
    "Linee verticali casuali",
    "Pixel casuali",
    "Spostamento verso sinistra",
    "Sposta sotto",
    "Spinta verso sinistra",
    "Serpentina in chiusura",
    "Serpentina dall'alto",
    "Ruota da sinistra",
    "Ruota e spingi da sinistra",
    "Ruota dal centro",
    "Diagonale dall'alto a sinistra",
    "Diagonale dall'alto a destra",
    "Diagonale dal basso a sinistra",
    "Diagonale dal basso a destra",
};

QRect fieldLabel(int row)
{
    return {FieldLabelLeft, FieldTops[row], FieldLabelWidth, FieldHeight};
}

QRect field(int row, int width)
{
    return {FieldLeft, FieldTops[row], width, FieldHeight};
}

// The range is set before any value is loaded, and row picks the same line as fieldLabel does for
// the text beside it.
NumberBox *numberBox(QWidget &panel, const QString &name, int row, int low, int high)
{
    auto *box = new NumberBox(name, &panel);
    box->setGeometry(TwipsToPixels(field(row, NumberWidth)));
    box->setRange(low, high);
    return box;
}

} // namespace

SlideShowEditor::SlideShowEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
{
    // The panels are added in the order of ListPanel and SettingsPanel. Both must exist before
    // buildSettingsPanel, which fetches its panel by that number.
    QWidget &list = addPanel(QStringLiteral("Elenco"), FirstHelpLine + ObjType());
    addPanel(QStringLiteral("Impostazioni"), SecondHelpLine);
    m_pictures = new PictureListPanel(list, previewFrameTwips, this);
    m_pictures->setPropertiesAction([this](int row) { return SlideProperties(row); });
    buildSettingsPanel();
}

SlideShowEditor::~SlideShowEditor() = default;

// The captions count from 1 while the effects count from 0: effect 0 reads " 1 - Apertura
// verticale", its number padded to two places, and effect 48 begins with "49 - ". The entry's
// index, not the number in its text, is what gets stored.
QStringList SlideShowEditor::EffectCaptions()
{
    QStringList captions;
    for (int k = 1; k <= EffectCount; ++k)
        captions.append(QStringLiteral("%1 - ").arg(k, 2) + QString::fromUtf8(EffectNames[k - 1]));
    return captions;
}

void SlideShowEditor::buildSettingsPanel()
{
    QWidget &settings = panel(SettingsPanel);
    DrawFrame(settings, frameFrameTwips, QStringLiteral("Riquadro"));
    DrawFrame(settings, lookFrameTwips, QStringLiteral("Anteprima"));
    DrawFrame(settings, showFrameTwips, QStringLiteral("Visualizzazione"));

    Label(settings, QStringLiteral("Margine laterale:"), fieldLabel(0));
    m_margin = numberBox(settings, QStringLiteral("BorderWidth"), 0, 0, SlideShowObject::MaxBorderWidth);
    Label(settings, QStringLiteral("Colore esterno:"), fieldLabel(1));
    m_outer = ColourButton(settings, QStringLiteral("cmdBackColor"), field(1, ColourWidth));
    Label(settings, QStringLiteral("Colore interno:"), fieldLabel(2));
    m_inner = ColourButton(settings, QStringLiteral("cmdForeColor"), field(2, ColourWidth));
    Label(settings, QStringLiteral("Larghezza massima:"), fieldLabel(3));
    m_width = numberBox(settings, QStringLiteral("Width"), 3, SlideShowObject::MinSize, SlideShowObject::MaxWidth);
    // As the window has always spelt it.
    Label(settings, QStringLiteral("Alttezza massima:"), fieldLabel(4));
    m_height = numberBox(settings, QStringLiteral("Height"), 4, SlideShowObject::MinSize, SlideShowObject::MaxHeight);

    m_preview = new PreviewPicture(PicturePreviews::WindowColor, &settings);
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setGeometry(TwipsToPixels(previewTwips));

    Label(settings, QStringLiteral("Effetto tra le immagini:"), effectLabelTwips);
    m_effect = List(settings, QStringLiteral("cboEffect"), effectTwips);
    m_effect->addItems(EffectCaptions());
    Label(settings, QStringLiteral("Tempo di attesa tra per le immagini [sec]:"), delayLabelTwips);
    m_delay = new NumberBox(QStringLiteral("AutoDelay"), &settings);
    m_delay->setGeometry(TwipsToPixels(delayTwips));
    m_delay->setRange(SlideShowObject::MinAutoDelay, SlideShowObject::MaxAutoDelay);
    m_fullScreen = CheckBox(settings, QStringLiteral("Abilita visualizzazione a pieno schermo"),
                            QStringLiteral("chkFullScreen"), fullScreenTwips);
    m_autoStart = CheckBox(settings, QStringLiteral("Non mostrare i pulsanti e avvia automaticamente"),
                           QStringLiteral("chkAutoStart"), autoStartTwips);

    // Only the margin and the two colours redraw the preview, since the largest width and height
    // play no part in it.
    connect(m_margin, &NumberBox::valueChanged, this, &SlideShowEditor::DrawFramePreview);
    connect(m_outer, &QPushButton::clicked, this, [this] { pickColour(*m_outer); });
    connect(m_inner, &QPushButton::clicked, this, [this] { pickColour(*m_inner); });
    // Out of reach, the tick stays as it is and is stored so.
    connect(m_autoStart, &QCheckBox::toggled, this, [this](bool on) { m_fullScreen->setEnabled(!on); });

    // Each call starts from the control the previous one ended with, which makes one chain down
    // the panel. Number boxes join it with their inner box; a new control has to be linked in
    // between its neighbours.
    setTabOrder(&m_margin->box(), m_outer);
    setTabOrder(m_outer, m_inner);
    setTabOrder(m_inner, &m_width->box());
    setTabOrder(&m_width->box(), &m_height->box());
    setTabOrder(&m_height->box(), m_effect);
    setTabOrder(m_effect, &m_delay->box());
    setTabOrder(&m_delay->box(), m_fullScreen);
    setTabOrder(m_fullScreen, m_autoStart);
}

// ------------------------------------------------------------ the protocol

void SlideShowEditor::LoadControls()
{
    SlideShowObject &show = copy();
    // The adapter is made over the working copy's slide list, which is why StoreControls has no
    // slides to write back.
    m_pictures->setItems(std::make_unique<PictureItemsOf<SlideItem>>(show.ListItem()));
    SetColorButton(*m_outer, show.BackColor());
    SetColorButton(*m_inner, show.ForeColor());
    m_margin->setValue(show.BorderWidth());
    m_width->setValue(show.Width());
    m_height->setValue(show.Height());
    m_delay->setValue(show.AutoDelay());
    // An effect outside the list is pulled to its nearest end: 60 selects index 48 and -1 selects
    // 0. The next StoreControls then writes that index in place of the old number.
    m_effect->setCurrentIndex(std::clamp<int>(show.Effect(), 0, EffectCount - 1));
    m_fullScreen->setChecked(show.EnableFullScreen());
    m_autoStart->setChecked(show.AutoStart());
    // Set here as well because toggled fires only when the tick changes; a show whose value equals
    // the box's present state would otherwise leave the full-screen tick as it was.
    m_fullScreen->setEnabled(!show.AutoStart());
    // Must come before the call below, which does nothing while the flag is false. Changes
    // signalled during the first fill are ignored for the same reason, so the preview isn't drawn
    // from half-loaded controls.
    m_filled = true;
    DrawFramePreview();
}

// Writes every setting even when there are no slides; the result only says whether the list holds
// at least one. The values are narrowed to 16 bits, so the ranges given to the number boxes must
// stay within 32767.
bool SlideShowEditor::StoreControls()
{
    SlideShowObject &show = copy();
    show.setBackColor(m_outer->BackColor());
    show.setForeColor(m_inner->BackColor());
    show.setBorderWidth(static_cast<qint16>(m_margin->value()));
    show.setWidth(static_cast<qint16>(m_width->value()));
    show.setHeight(static_cast<qint16>(m_height->value()));
    show.setAutoDelay(static_cast<qint16>(m_delay->value()));
    // A combo box without a selection reports -1, which is stored as effect 0.
    show.setEffect(static_cast<qint16>(std::max(0, m_effect->currentIndex())));
    show.setEnableFullScreen(m_fullScreen->isChecked());
    show.setAutoStart(m_autoStart->isChecked());
    return !show.ListItem().empty();
}

// ---------------------------------------------------------------- actions

bool SlideShowEditor::SlideProperties(int row)
{
    // A row of -1, meaning no choice, or one past the end returns false and opens no dialog, so
    // the caller sees it as nothing changed.
    SlideShowObject &show = copy();
    if (row < 0 || row >= int(show.ListItem().size()))
        return false;
    ::Page *page = show.Page();
    // The slide's dialog gets the site of the page the show stands on; without a page, or with a
    // page that has no site, it gets the editor's own.
    Site &linkSite = page && page->Site() ? *page->Site() : site();
    return show.ListItem()[static_cast<std::size_t>(row)]->ShowDialog(dialogOwner(), linkSite);
}

void SlideShowEditor::DrawFramePreview()
{
    if (!m_filled)
        return;
    PicturePreviews::DrawSlideFrame(*m_preview, m_margin->value(), m_outer->BackColor(), m_inner->BackColor());
}

// Serves both colour buttons. The redraw has to follow the picker, because DrawFramePreview reads
// the colours back from the buttons; when PickColor returns false the preview stays as it is.
void SlideShowEditor::pickColour(ColorButton &button)
{
    // The picker paints the button with the chosen colour.
    if (PickColor(dialogOwner(), button, ColorPicker::InvisibleEntry::Shown, button.BackColor()))
        DrawFramePreview();
}
