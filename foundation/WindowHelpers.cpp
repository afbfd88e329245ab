/*
 * Sets up and paints the widgets of the windows: frames, lists, key filters, and number boxes tied
 * to a bar. Many helpers set properties once and are done, while the box helpers go on working
 * through EventHook objects that live with the box. BindNumberBox joins these: a change of the bar
 * is written to the box at once, but typed text reaches the bar only when the box loses the focus.
 */
#include "WindowHelpers.h"

#include "NumberBar.h"
#include "NumberText.h"
#include "Numeric.h"
#include "PaintedFrame.h"
#include "PinnedFonts.h"
#include "StringRoutines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int NumberBoxKeys = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t FirstPrintable = 32;
constexpr char16_t Delete = 127;

// Hands the events of one object to a function; true from it swallows the event.
class EventHook : public QObject
{
public:
    // The watched object becomes the parent and deletes the hook with itself. Callers can
    // therefore drop the pointer from new and capture the box by reference.
    EventHook(QObject &watched, std::function<bool(QEvent &)> handler)
        : QObject(&watched)
        , m_handler(std::move(handler))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(*event); }

private:
    std::function<bool(QEvent &)> m_handler;
};

// A character that FilterKey judges: printable ones and Backspace; line ends,
// Esc, Tab and keys without a character pass as they are.
bool isJudgedCharacter(const QString &text)
{
    if (text.size() != 1)
        return false;
    const char16_t ch = text.at(0).unicode();
    return ch == Backspace || (ch >= FirstPrintable && ch != Delete);
}

// Moves the bar to the number in the box and rewrites the box only when the number was out of
// range. The rewrite cannot be left to the bar's signal: a slider already at its limit sends none
// when set to it again.
void applySyncedNumber(QLineEdit &box, int low, int high, const std::function<void(int)> &setBar,
                       const std::function<int()> &barValue)
{
    const SyncedNumber synced = SyncNumber(box.text(), low, high);
    setBar(synced.value);
    if (synced.textReplaced)
        box.setText(FormatNumber(barValue()));
}

} // namespace

PaintedFrame *DrawFrame(QWidget &container, const QRect &twips, const QString &caption)
{
    return new PaintedFrame(container, twips, PaintedFrame::Kind::Group, caption);
}

PaintedFrame *DrawRaisedFrame(QWidget &form, const QRect &twips)
{
    return new PaintedFrame(form, twips, PaintedFrame::Kind::Raised);
}

void FillFontList(QComboBox &list)
{
    list.addItems(PinnedFonts::offeredFamilies());
    // The names are never cut short in the list that drops down.
    QAbstractItemView &view = *list.view();
    // Widest entry, both frame edges and a scroll bar: 150 + 2 * 1 + 17 would give 169. The names
    // must be in the list before this is measured.
    view.setMinimumWidth(view.sizeHintForColumn(0) + 2 * view.frameWidth()
                         + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// A null entry is passed over but keeps its place, so a null, an unchecked and a checked button
// give 2. With none checked the result is 0, the same as for the first.
int GetOptionIndex(const QList<QAbstractButton *> &options)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] && options[i]->isChecked())
            return static_cast<int>(i);
    }
    return 0;
}

bool SetListViewExStyle(QAbstractItemView &view, quint32 bits, ExStyleChange change)
{
    // An unsupported bit refuses the whole call before anything changes; bits of 0 succeed and
    // change nothing.
    if (bits & ~LVS_EX_FULLROWSELECT)
        return false;
    if (bits & LVS_EX_FULLROWSELECT) {
        const bool rows = view.selectionBehavior() == QAbstractItemView::SelectRows;
        // Set always selects whole rows; any other change flips the present state.
        const bool wantRows = change == ExStyleChange::Set || !rows;
        view.setSelectionBehavior(wantRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    }
    return true;
}

void MakeRowList(QTreeView &list)
{
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    // Lets the view measure one row and use its height for the rest, so the rows must all be
    // equally tall.
    list.setUniformRowHeights(true);
    list.setAllColumnsShowFocus(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    SetListViewExStyle(list, LVS_EX_FULLROWSELECT, ExStyleChange::Set);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Reaches only the buttons that exist now, so call it after the toolbar has been filled.
void SetFlatToolbar(QToolBar &toolbar)
{
    for (QToolButton *button : toolbar.findChildren<QToolButton *>())
        button->setAutoRaise(true);
}

void SelectAllText(QLineEdit &box)
{
    box.selectAll();
}

void SelectAllOnFocus(QLineEdit &box)
{
    // The timer has the box as its context, so a box deleted before the timer fires is not
    // touched. Returning false lets the box handle the focus event as usual.
    new EventHook(box, [&box](QEvent &event) {
        // After the click that gave the focus has placed the cursor.
        if (event.type() == QEvent::FocusIn)
            QTimer::singleShot(0, &box, [&box] { SelectAllText(box); });
        return false;
    });
}

void FilterTypedKeys(QLineEdit &box, int mode)
{
    new EventHook(box, [mode](QEvent &event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent &>(event).text();
        if (!isJudgedCharacter(text))
            return false;
        // A refused key is swallowed here, after FilterKey has beeped, and does not reach the box.
        return FilterKey(text.at(0).unicode(), mode) == 0;
    });
}

QFont WindowFont(double points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

// On a screen starting at x 1920 and 1920 wide, a form 800 wide goes to 1920 + 560 = 2480. The
// whole screen counts, including the part under a task bar.
void CenterForm(QWidget &form)
{
    const QScreen *screen = form.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = form.frameGeometry().size();
    form.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// Qt lets a widget be painted only while it handles a paint event, so call this from the dialog's
// paintEvent.
void PaintInformationIcon(QWidget &dialog)
{
    constexpr int IconPlace = 16; // pixels from the top left
    constexpr int IconSize = 32;
    QPainter painter(&dialog);
    const QIcon icon = dialog.style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &dialog);
    icon.paint(&painter, QRect(IconPlace, IconPlace, IconSize, IconSize));
}

// Compares before rounding, which also keeps the cast within int. With limits 1 to 100, the number
// 100.4 gives 100 and asks for new text, while 2.5 gives 2 and leaves the text alone.
SyncedNumber SyncNumber(const QString &text, int low, int high)
{
    const double number = LeadingNumber(text);
    if (number < low)
        return {low, true};
    if (number > high)
        return {high, true};
    return {static_cast<int>(Numeric::roundHalfEven(number)), false};
}

void SyncScrollFromText(QLineEdit &box, NumberBar &bar)
{
    applySyncedNumber(
        box, bar.low(), bar.high(), [&bar](int value) { bar.setValue(value); }, [&bar] { return bar.value(); });
}

void SyncScrollFromText(QLineEdit &box, QAbstractSlider &bar)
{
    applySyncedNumber(
        box, bar.minimum(), bar.maximum(), [&bar](int value) { bar.setValue(value); },
        [&bar] { return bar.value(); });
}

void BindNumberBox(QLineEdit &box, NumberBar &bar)
{
    QObject::connect(&bar, &NumberBar::valueChanged, &box, [&box](int value) { box.setText(FormatNumber(value)); });
    // The signal tells only later changes, so the starting value is written here.
    box.setText(FormatNumber(bar.value()));
    FilterTypedKeys(box, NumberBoxKeys);
    SelectAllOnFocus(box);
    // The bar may go first when their window closes.
    new EventHook(box, [&box, barLeft = QPointer<NumberBar>(&bar)](QEvent &event) {
        // With limits 1 to 100, leaving the box after typing 250 sets both bar and box to 100.
        if (event.type() == QEvent::FocusOut && barLeft)
            SyncScrollFromText(box, *barLeft);
        return false;
    });
}
