/*
 * Lets the user pick a page transition and its duration, and plays each choice over a small
 * preview page. SetData loads a private copy of the transition, the controls hold the edits, and
 * GetData writes them through that copy back to the object, so SetData must come first. The bar
 * holds the duration that counts; the box shows it and hands typed text over when it loses the
 * focus. Selecting a row, or clicking the current one again, leads to ShowPreview, which gives the
 * old and new page pictures to the player.
 */
#include "PageTransitionEditor.h"

#include "AppFolders.h"
#include "EditedObject.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "PageTransition.h"
#include "PreviewPage.h"
#include "PreviewView.h"
#include "StyleEditorControls.h"
#include "TransitionDuration.h"
#include "TransitionPlayer.h"
#include "TransitionPreviewBlocks.h"
#include "TransitionShapes.h"
#include "WindowHelpers.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>

#include <algorithm>

using namespace StyleEditorControls;

namespace {

// Places in twips.
const QRect listLabel(480, 1350, 2895, 240);
const QRect list(480, 1650, 2895, 3150);
const QRect durationLabel(480, 5040, 2100, 300);
const QRect durationBox(2640, 5010, 730, 300);
const QRect durationBar(3370, 5040, 255, 240);
const QRect previewFrame(3960, 1200, 4575, 4155);
const QRect browser(4140, 1740, 4215, 3165);

constexpr int FirstIndex = 0;
constexpr int LastIndex = TransitionShapes::Count - 1;
constexpr int NewDuration = 2; // what the box shows before a page is loaded: "1,0"

// The list's entries, in the order of the transition indexes; the first
// ten with a leading blank, so that the numbers line up.
const char *const EntryTexts[TransitionShapes::Count] = {
    " 0 - Nessuno",
    " 1 - Dissolvenza incrociata",
    " 2 - Quadrato in entrata",
    " 3 - Quadrato in uscita",
    " 4 - Cerchio in entrata",
    " 5 - Cerchio in uscita",
    " 6 - Basso verso l'alto",
    " 7 - Alto verso il basso",
    " 8 - Sinistra a destra",
    " 9 - Destra a sinistra",
    "10 - Veneziana verticale",
    "11 - Veneziana orizzontale",
    "12 - Scacchiera in orizzontale",
    "13 - Scacchiera in verticale",
    "14 - Blocchi casuali",
    "15 - Chiusura verticale",
    "16 - Apertura verticale",
    "17 - Chiusura orizzontale",
    "18 - Apertura orizzontale",
    "19 - Diagonale Alto-Destra",
    "20 - Diagonale Basso-Destra",
    "21 - Diagonale Alto-Sinistra",
    "22 - Diagonale Basso-Sinistra",
    "23 - Linee orizzontali",
    "24 - Linee verticali",
    "25 - Casuale",
};

// Remembers the entry that was current when the mouse went down on the
// list, so that a click on that same entry plays it again.
class ListPress : public QObject
{
public:
    ListPress(QListWidget &list, int &rowBeforePress)
        : QObject(&list)
        , m_list(list)
        , m_row(rowBeforePress)
    {
        // Mouse presses reach the list's viewport, not the list itself. The filter runs before the
        // list handles the press, so currentRow() is still the old row.
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_row = m_list.currentRow();
        // The event goes on to the list, which must still move its selection.
        return false;
    }

private:
    QListWidget &m_list;
    // Refers to the editor's field, where the click handler reads the row back.
    int &m_row;
};

// Leaving the duration box: the bar takes the seconds typed, and the box
// shows the bar's value again.
class DurationLeft : public QObject
{
public:
    DurationLeft(QLineEdit &box, std::function<void()> left)
        : QObject(&box)
        , m_left(std::move(left))
    {
        // The box owns this filter as its parent, so nobody has to delete it.
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_left();
        return false;
    }

private:
    std::function<void()> m_left;
};

} // namespace

QStringList PageTransitionEditor::Entries()
{
    QStringList entries;
    for (const char *text : EntryTexts)
        entries << QString::fromUtf8(text);
    return entries;
}

PageTransitionEditor::PageTransitionEditor(QWidget *parent)
    : HostedEditor(parent)
{
    Label(*this, QStringLiteral("Lista degli effetti:"), listLabel);
    m_list = Placed(new QListWidget(this), QStringLiteral("lstPageEff"), list);
    m_list->addItems(Entries());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    GiveRowsRoom(*m_list);

    Label(*this, QStringLiteral("Tempo di durata [secondi]:"), durationLabel);
    m_duration = Placed(new QLineEdit(TransitionDuration::Format(NewDuration), this), QStringLiteral("txtPageEffTime"),
                        durationBox);
    m_durationBar = Placed(new NumberBar(this), QStringLiteral("vsbPageEffTime"), durationBar);
    m_durationBar->setRange(TransitionDuration::MinHalfSeconds, TransitionDuration::MaxHalfSeconds);
    m_durationBar->setValue(NewDuration);
    FilterTextField(*m_duration, KeyFilterValidator::DigitsOnly);
    FilterTypedKeys(*m_duration, KeyFilterValidator::DigitsOnly);
    SelectAllOnFocus(*m_duration);
    new DurationLeft(*m_duration, [this] { durationLeft(); });

    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));
    m_preview = Placed(new PreviewView(this), QStringLiteral("wbrBrowser"), browser);
    // Created after the preview and on the same rectangle, so it lies on top and can cover the
    // page while it plays.
    m_player = Placed(new TransitionPlayer(this), QStringLiteral("transitionPlayer"), browser);
    m_preview->Navigate(AppFolders::programResource(QStringLiteral("_blank.html")));

    // The duration shows in the box; the next preview plays with it.
    connect(m_durationBar, &NumberBar::valueChanged, m_duration,
            [this](int value) { m_duration->setText(TransitionDuration::Format(value)); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowPreview(); });
    new ListPress(*m_list, m_rowBeforePress);
    connect(m_list, &QListWidget::clicked, this, [this](const QModelIndex &index) {
        // Choosing another row has already played through currentRowChanged. From row 3, a press
        // on row 5 stores 3 and the click on 5 does not match it, so nothing plays twice; a click
        // on row 3 itself changes no row and is played here.
        if (index.row() == m_rowBeforePress)
            ShowPreview();
    });
}

// Defined here, where PageTransition is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
PageTransitionEditor::~PageTransitionEditor() = default;

void PageTransitionEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<PageTransition>();
    m_copy->CopyProperties(*object.as<PageTransition>());
    // The duration goes in before the row, because choosing the row starts a preview that reads
    // the bar.
    m_durationBar->setValue(m_copy->Time());
    // Written directly as well, so that the box matches the bar even when the bar's value did not
    // change.
    m_duration->setText(TransitionDuration::Format(m_durationBar->value()));
    // Choosing the stored entry shows its preview.
    m_list->setCurrentRow(std::clamp<int>(m_copy->Index(), FirstIndex, LastIndex));
}

void PageTransitionEditor::GetData(const EditedObject &object)
{
    // With no row chosen currentRow() is -1, which is stored as entry 0.
    m_copy->setIndex(static_cast<qint16>(std::max(FirstIndex, m_list->currentRow())));
    m_copy->setTime(static_cast<qint16>(m_durationBar->value()));
    object.as<PageTransition>()->CopyProperties(*m_copy);
}

void PageTransitionEditor::ShowPreview()
{
    m_picture = 1 - m_picture;
    const int index = m_list->currentRow();
    const int halfSeconds = m_durationBar->value();
    // The old page has to be captured before showPage replaces it.
    const QImage before = m_preview->rendered();
    m_preview->showPage(PreviewPage::WithBlocks(TransitionPreviewBlocks::Head(index, halfSeconds),
                                                TransitionPreviewBlocks::Body(m_picture)),
                        PreviewView::Load::Navigate);
    if (m_preview->showsError()) {
        // An error is shown without a transition, and one still running is stopped.
        m_player->stop();
        return;
    }
    m_player->play(before, m_preview->rendered(),
                   TransitionShapes::Resolve(index, QRandomGenerator::global()->generate()),
                   TransitionShapes::DurationMs(halfSeconds));
}

// Parse limits the typed value, and the box then repeats what was kept: "7" becomes 14 half
// seconds and shows as "7,0", while "999" becomes 600 and shows as "300,0".
void PageTransitionEditor::durationLeft()
{
    m_durationBar->setValue(TransitionDuration::Parse(m_duration->text()));
    m_duration->setText(TransitionDuration::Format(m_durationBar->value()));
}
