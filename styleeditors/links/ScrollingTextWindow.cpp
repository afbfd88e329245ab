/*
 * Shows the settings of a scrolling text and plays them in a small preview. showModal copies the
 * caller's values into the controls, runs the window and copies them back, with the tag telling
 * whether Ok was pressed. A change of the effect, the mode or the direction restarts the movement
 * through DrawPreview, and the timer carries it on step by step. DrawPreview hands the controls to
 * ScrollingPreview, which works out the place that the preview box then paints. Nothing moves
 * while the window is hidden: showing it starts the preview and hiding it stops the timer.
 */
#include "ScrollingTextWindow.h"

#include "HelpKeyFilter.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "Prompter.h"
#include "ScrollingText.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places and sizes in twips.
const QSize clientSize(4755, 4320);
const QRect backgroundPlace(45, 30, 4665, 3780);
// Two columns of frames: the left one ends at 120 + 2400 = 2520 and the right one runs from 2640
// to 4640. The options frame spans both, as 120 + 4520 is also 4640.
const QRect enableFrame(120, 90, 2400, 1245);
const QRect previewFrame(2640, 90, 2000, 1245);
const QRect modeFrame(120, 1425, 2400, 1215);
const QRect directionFrame(2640, 1425, 2000, 1215);
const QRect optionsFrame(120, 2730, 4520, 1020);
const QRect enabledPlace(240, 360, 2160, 255);
const QRect heightLabelPlace(240, 810, 705, 255);
const QRect heightPlace(960, 765, 735, 300);
const QRect heightBarPlace(1710, 765, 255, 300);
const QRect previewPlace(2730, 300, 1815, 975);
// Indexed by mode, like ModeCaptions; the index is also the button's id in the group, so the order
// must stay that of ScrollingPreview::Mode.
const QRect modePlaces[] = {{240, 1680, 2160, 255}, {240, 1980, 2160, 255}, {240, 2280, 2160, 255}};
const QRect directionPlace(2760, 1740, 1755, 315);
const QRect speedLabelPlace(240, 3015, 705, 255);
const QRect speedPlace(960, 2970, 735, 300);
const QRect speedBarPlace(1710, 2970, 255, 300);
const QRect stopPlace(240, 3375, 4280, 255);
const QRect okPlace(2160, 3885, 1215, 345);
const QRect cancelPlace(3420, 3885, 1215, 345);

const char *const ModeCaptions[] = {"Scorrimento continuo", "Scorrimento singolo", "Rimbalzo"};
// The list's entries in the order of Direction: up, down, left, right.
constexpr int DirectionTexts[] = {3103, 3104, 3100, 3102};

// The box the word moves in: the window's background colour inside a sunken
// edge, the word drawn where the preview last put it.
class PreviewBox : public QFrame
{
public:
    // Keeps a reference to the window's preview and reads it at each paint, so after a step an
    // update() is enough to move the word.
    PreviewBox(QWidget &parent, const ScrollingPreview &preview)
        : QFrame(&parent)
        , m_preview(preview)
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect inside = contentsRect();
        // Keeps a word that is partly outside the box from being painted over the sunken edge.
        painter.setClipRect(inside);
        painter.setPen(palette().color(QPalette::Text));
        const QPointF at = m_preview.TextPosition() / TwipsPerPixel;
        // The place is counted from the inner corner, the same area previewBox measures. The
        // rectangle is twice as wide as the box so that the clip, not the rectangle, cuts the word
        // at the right edge.
        painter.drawText(QRectF(inside.topLeft() + at, QSizeF(inside.width() * 2.0, fontMetrics().height())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, GetResText(ScrollingTextWindow::PreviewText));
    }

private:
    const ScrollingPreview &m_preview;
};

// Null when no button has that id, which is how setControls recognises a mode that cannot be
// shown.
QRadioButton *modeOption(const QButtonGroup &modes, int mode)
{
    return qobject_cast<QRadioButton *>(modes.button(mode));
}

} // namespace

ScrollingTextWindow::ScrollingTextWindow(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_enabled(new QCheckBox(QStringLiteral("Abilita RollOver"), this))
    , m_heightLabel(new QLabel(QStringLiteral("Altezza:"), this))
    , m_height(new QLineEdit(this))
    , m_heightBar(new NumberBar(this))
    , m_modes(new QButtonGroup(this))
    , m_direction(new QComboBox(this))
    , m_stop(new QCheckBox(QStringLiteral("Ferma il movimento al passaggio del mouse"), this))
    , m_speedLabel(new QLabel(QStringLiteral("Velocità:"), this))
    , m_speed(new QLineEdit(this))
    , m_speedBar(new NumberBar(this))
    , m_previewBox(nullptr)
    , m_ok(new QPushButton(QStringLiteral("&Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Impostazioni RollOver"));
    setFont(WindowFont());
    m_previewBox = new PreviewBox(*this, m_preview);
    for (int mode = 0; mode < 3; ++mode) {
        auto *option = new QRadioButton(QString::fromUtf8(ModeCaptions[mode]), this);
        option->setObjectName(QStringLiteral("optMode%1").arg(mode));
        m_modes->addButton(option, mode);
    }
    for (int direction = 0; direction < 4; ++direction)
        m_direction->addItem(QStringLiteral("%1 - %2").arg(direction + 1).arg(GetResText(DirectionTexts[direction])));
    // A combo box selects its first entry when it is added; this returns to no choice. The signal
    // is not connected yet, so nothing reacts.
    m_direction->setCurrentIndex(-1);

    m_heightBar->setRange(ScrollingText::MinHeight, ScrollingText::MaxHeight);
    m_heightBar->setValue(ScrollingText::MinHeight);
    m_speedBar->setRange(ScrollingText::MinSpeed, ScrollingText::MaxSpeed);
    m_speedBar->setValue(5);
    // controls() and the preview read the bars and not the boxes, so each box has to be tied to
    // its bar.
    for (auto [box, bar] : {std::pair{m_height, m_heightBar}, std::pair{m_speed, m_speedBar}}) {
        BindNumberBox(*box, *bar);
        FilterTextField(*box, KeyFilterValidator::DigitsOnly);
    }
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);

    m_enabled->setObjectName(QStringLiteral("chkEnabled"));
    m_height->setObjectName(QStringLiteral("txtHeight"));
    m_heightBar->setObjectName(QStringLiteral("vsbHeight"));
    m_direction->setObjectName(QStringLiteral("cboDirection"));
    m_stop->setObjectName(QStringLiteral("chkStop"));
    m_speed->setObjectName(QStringLiteral("txtSpeed"));
    m_speedBar->setObjectName(QStringLiteral("vsbSpeed"));
    m_previewBox->setObjectName(QStringLiteral("picPreview"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    layOut();

    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { DrawPreview(ScrollingPreview::Restart::No); });
    connect(m_enabled, &QCheckBox::toggled, this, [this] { DrawPreview(ScrollingPreview::Restart::Yes); });
    // A change of mode toggles two buttons, the one left and the one chosen; acting on the checked
    // one alone restarts the movement once.
    connect(m_modes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            DrawPreview(ScrollingPreview::Restart::Yes);
    });
    connect(m_direction, &QComboBox::currentIndexChanged, this, &ScrollingTextWindow::directionChosen);
    connect(m_ok, &QPushButton::clicked, this, &ScrollingTextWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &ScrollingTextWindow::reject);
    // With no direction chosen yet, this greys out the height. A later setCurrentIndex(-1) would
    // not do it, since an unchanged index sends no signal.
    directionChosen();
    new HelpKeyFilter(*this, HelpTopic);
}

void ScrollingTextWindow::layOut()
{
    DrawRaisedFrame(*this, backgroundPlace);
    DrawFrame(*this, enableFrame, QStringLiteral("Abilita"));
    DrawFrame(*this, previewFrame, GetResText(PreviewText));
    DrawFrame(*this, modeFrame, QStringLiteral("Modalità"));
    DrawFrame(*this, directionFrame, QStringLiteral("Direzione"));
    DrawFrame(*this, optionsFrame, QStringLiteral("Opzioni"));
    m_enabled->setGeometry(TwipsToPixels(enabledPlace));
    m_heightLabel->setGeometry(TwipsToPixels(heightLabelPlace));
    m_height->setGeometry(TwipsToPixels(heightPlace));
    m_heightBar->setGeometry(TwipsToPixels(heightBarPlace));
    m_previewBox->setGeometry(TwipsToPixels(previewPlace));
    for (int mode = 0; mode < 3; ++mode)
        m_modes->button(mode)->setGeometry(TwipsToPixels(modePlaces[mode]));
    m_direction->setGeometry(TwipsToPixels(directionPlace));
    m_speedLabel->setGeometry(TwipsToPixels(speedLabelPlace));
    m_speed->setGeometry(TwipsToPixels(speedPlace));
    m_speedBar->setGeometry(TwipsToPixels(speedBarPlace));
    m_stop->setGeometry(TwipsToPixels(stopPlace));
    m_ok->setGeometry(TwipsToPixels(okPlace));
    m_cancel->setGeometry(TwipsToPixels(cancelPlace));
    setFixedSize(TwipsToPixel(clientSize));
}

// The controls are copied back after Annulla as well, so the caller must look at the returned tag
// before using them.
QString ScrollingTextWindow::showModal(QWidget *owner, Controls &controls)
{
    // Passing the flags again keeps this a window of its own; setParent with the parent alone
    // would turn it into a child widget inside the owner.
    if (owner != nullptr)
        setParent(owner, windowFlags());
    setControls(controls);
    CenterForm(*this);
    Prompter::current().showModal(*this);
    controls = this->controls();
    // Let go of the owner again, so that destroying the owner does not delete this window with it.
    if (owner != nullptr)
        setParent(nullptr, windowFlags());
    return m_tag;
}

void ScrollingTextWindow::setControls(const Controls &controls)
{
    // Any value other than 1 leaves the box unchecked.
    m_enabled->setChecked(controls.chkEnabled == 1);
    m_heightBar->setValue(controls.vsbHeight);
    if (QRadioButton *option = modeOption(*m_modes, controls.optMode)) {
        option->setChecked(true);
    } else {
        // No option chosen: a group of options can only lose its choice
        // while it lets go of its rule.
        m_modes->setExclusive(false);
        for (QAbstractButton *each : m_modes->buttons())
            each->setChecked(false);
        m_modes->setExclusive(true);
    }
    // An index outside the list, such as 4 with its four entries, becomes -1, no direction chosen.
    const int direction = controls.cboDirection >= 0 && controls.cboDirection < m_direction->count()
                              ? controls.cboDirection
                              : -1;
    m_direction->setCurrentIndex(direction);
    m_stop->setChecked(controls.chkStop == 1);
    m_speedBar->setValue(controls.vsbSpeed);
}

ScrollingTextDialog::Controls ScrollingTextWindow::controls() const
{
    Controls controls;
    controls.chkEnabled = m_enabled->isChecked() ? 1 : 0;
    controls.vsbHeight = m_heightBar->value();
    // Gives -1 when no option is checked, as currentIndex does for no direction; setControls takes
    // both back as no choice.
    controls.optMode = m_modes->checkedId();
    controls.cboDirection = m_direction->currentIndex();
    controls.chkStop = m_stop->isChecked() ? 1 : 0;
    controls.vsbSpeed = m_speedBar->value();
    return controls;
}

void ScrollingTextWindow::directionChosen()
{
    // The height only counts for text moving up or down.
    const int direction = m_direction->currentIndex();
    const bool vertical = direction == ScrollingPreview::Up || direction == ScrollingPreview::Down;
    m_heightLabel->setEnabled(vertical);
    m_height->setEnabled(vertical);
    m_heightBar->setEnabled(vertical);
    DrawPreview(ScrollingPreview::Restart::Yes);
}

// Measures in twips what the box paints in pixels: its area inside the edge, and the word in the
// window's font. Step needs all four in the same unit.
ScrollingPreview::Box ScrollingTextWindow::previewBox() const
{
    const QRect inside = m_previewBox->contentsRect();
    const QFontMetrics metrics(font());
    return {PixelToTwips(inside.width()), PixelToTwips(inside.height()),
            PixelToTwips(metrics.horizontalAdvance(GetResText(PreviewText))), PixelToTwips(metrics.height())};
}

void ScrollingTextWindow::DrawPreview(ScrollingPreview::Restart restart)
{
    // The controls also send signals while setControls fills them before the window is shown;
    // without this check they could start the timer too early. showEvent makes the first real
    // call.
    if (!isVisible())
        return;
    ScrollingPreview::Settings settings;
    settings.enabled = m_enabled->isChecked();
    // May be -1 with no option checked, which the preview moves as continuous scrolling.
    settings.mode = m_modes->checkedId();
    settings.direction = m_direction->currentIndex();
    // Read anew at each step, so while the timer runs a new speed takes effect at the next tick
    // without restarting the movement.
    settings.speed = m_speedBar->value();
    // False when a single pass has reached its end: the word stays where it was last painted.
    if (m_preview.Step(previewBox(), settings, restart))
        m_previewBox->update();
    // Starting a running timer begins its interval again, so after a change by the user the next
    // step comes a full 100 ms later.
    if (m_preview.TimerRunning())
        m_timer.start();
    else
        m_timer.stop();
}

void ScrollingTextWindow::confirm()
{
    // Enter in a number box presses Ok without leaving the box first.
    SyncScrollFromText(*m_height, *m_heightBar);
    SyncScrollFromText(*m_speed, *m_speedBar);
    // Set before accept, since showModal returns the tag once the modal loop has ended.
    m_tag = QStringLiteral("1");
    accept();
}

// Annulla is connected here, and QDialog calls it for Esc and the close box too, so each of these
// ways out sets the tag.
void ScrollingTextWindow::reject()
{
    m_tag = QStringLiteral("2");
    QDialog::reject();
}

void ScrollingTextWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window already counts as visible here, so DrawPreview goes ahead and the movement begins
    // afresh at each showing.
    DrawPreview(ScrollingPreview::Restart::Yes);
}

void ScrollingTextWindow::hideEvent(QHideEvent *event)
{
    // No tick is left to run for a hidden window; the next showEvent starts the timer again if the
    // settings call for movement.
    m_timer.stop();
    QDialog::hideEvent(event);
}
