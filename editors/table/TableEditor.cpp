/*
 * Sets a table grid under two toolbars and turns button clicks into calls on the grid's model.
 * Every button is known by a text key: addButtons() creates it, button() finds it again, and
 * RunCommand() maps the key to a model call, a question or a colour choice. The way back is the
 * grid's UpdateToolBar signal, on which the toolbars read the model again. On opening,
 * LoadControls() fills the model from the working copy; on storing, StorePanelData() may first ask
 * about the width, and StoreControls() writes the model into the copy.
 */
#include "TableEditor.h"

#include "BoxStyle.h"
#include "ColorPickerWindow.h"
#include "EditorToolbar.h"
#include "InputDialog.h"
#include "KeyFilterValidator.h"
#include "LineBoxValidator.h"
#include "Numeric.h"
#include "Prompter.h"
#include "QxTable.h"
#include "TablePictures.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QToolBar>

namespace {

constexpr int WidthQuestionText = 1115;
constexpr int MarginPromptText = 3039;
constexpr int BorderPromptText = 3040;
constexpr int MarginLowPixels = 1;
constexpr int MarginHighPixels = 15;
constexpr int BorderLowPixels = 1;
constexpr int BorderHighPixels = 5;
constexpr Colour TableFrameColor = 0x00808080;

// Places in twips.
const QRect tableFrameTwips(0, 915, 9075, 5490);
const QRect toolbar1Twips(15, 930, 9045, 390);
const QRect toolbar2Twips(15, 1320, 9045, 390);
const QRect gridTwips(15, 1710, 9045, 4680);
constexpr int FontNameWidth = 1875;
constexpr int FontSizeWidth = 675;

// Has to stand before the key lists: objects of one source file are initialised in the order of
// their definitions, and the lists copy this string.
const QString Separator = QStringLiteral("|");

// The toolbars' buttons from left to right, by key, "|" a separator.
const QStringList toolbar1Keys = {Separator, "Cut", "Copy", "Paste", "Undo", Separator, "AddRow", "AddCol",
                                  "DelRow", "DelCol", Separator, "Margin", Separator, "BorderWidth", "BorderColor"};
const QStringList styleKeys = {"Bold", "Italic"};
const QStringList toolbar2Keys = {Separator, "Bold", "Italic", Separator, "FColor", "BackColor", Separator,
                                  "Link", Separator, "MergeHor", "MergeVer", "UnMergeHor", "UnMergeVer",
                                  Separator, "Left", "Center", "Right", Separator, "A_Top", "A_Middle",
                                  "A_Bottom"};
// The position is the value the model gets: RunCommand() passes the key's index on, and press()
// checks the button at that index. Left is 0, Center 1 and Right 2, so reordering the list would
// change what a click stores.
const QStringList horizontalKeys = {"Left", "Center", "Right"};
// Positions count here too: A_Top is 0, A_Middle 1 and A_Bottom 2.
const QStringList verticalKeys = {"A_Top", "A_Middle", "A_Bottom"};

QString toolTipOf(const QString &key)
{
    static const QHash<QString, QString> tips = {
        {"Cut", "Taglia"},
        {"Copy", "Copia"},
        {"Paste", "Incolla"},
        {"Undo", "Annulla"},
        {"AddRow", "Aggiunge una riga"},
        {"AddCol", "Aggiunge una colonna"},
        {"DelRow", "Rimuove la riga corrente"},
        {"DelCol", "Rimuove la colonna corrente"},
        {"Margin", "Imposta il margine per le celle"},
        {"BorderWidth", "Imposta lo spessore del bordo"},
        {"BorderColor", "Imposta il colore del bordo"},
        {"Bold", "Grassetto"},
        {"Italic", "Corsivo"},
        {"FColor", "Colore del testo"},
        {"BackColor", "Colore di sfondo della cella"},
        {"Link", "Inserisci collegamento"},
        {"MergeHor", "Unisce due celle in orizzontale"},
        {"MergeVer", "Unisce due celle in verticale"},
        {"UnMergeHor", "Divide le celle in orizzontale"},
        {"UnMergeVer", "Divide le celle in verticale"},
        {"Left", "Allineamento a sinistra"},
        {"Center", "Allineamento centrato"},
        {"Right", "Allineamento a destra"},
        {"A_Top", "Allineamento in alto"},
        {"A_Middle", "Allineamento nel centro"},
        {"A_Bottom", "Allineamento in basso"},
    };
    // A key missing from the table gives an empty text, not an error.
    return tips.value(key);
}

// The three vertical-alignment buttons show the pictures of other keys.
QString pictureKeyOf(const QString &key)
{
    if (key == QLatin1String("A_Top"))
        return QStringLiteral("Align_Top");
    if (key == QLatin1String("A_Middle"))
        return QStringLiteral("Align_Center");
    if (key == QLatin1String("A_Bottom"))
        return QStringLiteral("Align_Bottom");
    return key;
}

// Twips to the nearest whole pixel. The division is done in double so that the fraction is still
// there to round: with 15 twips to a pixel, 40 twips are 2.67 and give 3, where an integer
// division would give 2. An exact half goes to the even neighbour.
qint16 wholePixels(qint16 twips)
{
    return static_cast<qint16>(Numeric::roundHalfEven(twips / double(TwipsPerPixel)));
}

} // namespace

TableEditor::TableEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
    , m_toolbar1(new QToolBar(this))
    , m_toolbar2(new QToolBar(this))
    , m_fontName(new FontNameBox)
    , m_fontSize(new FontSizeBox(FontSizes()))
    , m_horizontal(new QActionGroup(this))
    , m_vertical(new QActionGroup(this))
    , m_grid(new QxTable(this))
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shpTable"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette grey = frame->palette();
    grey.setColor(QPalette::WindowText, ToQColor(TableFrameColor));
    frame->setPalette(grey);
    place(*frame, tableFrameTwips);
    // The outline is drawn around the grid, after it: it must not take the
    // clicks meant for the grid's cells.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame was created after the grid and the toolbars, so without this it would lie on top
    // of them.
    frame->lower();

    m_toolbar1->setObjectName(QStringLiteral("tlbTable1"));
    EditorToolbar::setUp(*m_toolbar1);
    addButtons(*m_toolbar1, toolbar1Keys);
    place(*m_toolbar1, toolbar1Twips);

    m_toolbar2->setObjectName(QStringLiteral("tlbTable2"));
    EditorToolbar::setUp(*m_toolbar2);
    m_toolbar2->addSeparator();
    m_fontName->setObjectName(QStringLiteral("cboTableFontName"));
    m_fontName->setFixedWidth(TwipsToPixel(FontNameWidth));
    FilterLineBox(*m_fontName->lineEdit(), KeyFilterValidator::AnyKey);
    // The font boxes are created without a parent; addWidget() gives them to the toolbar, which
    // then owns them.
    m_toolbar2->addWidget(m_fontName);
    m_toolbar2->addSeparator();
    m_fontSize->setObjectName(QStringLiteral("cboTableFontSize"));
    m_fontSize->setFixedWidth(TwipsToPixel(FontSizeWidth));
    GiveRowsRoom(*m_fontName->view());
    GiveRowsRoom(*m_fontSize->view());
    m_toolbar2->addWidget(m_fontSize);
    addButtons(*m_toolbar2, toolbar2Keys);
    // Twenty-five items share the width: no room between them.
    m_toolbar2->layout()->setSpacing(0);
    m_toolbar2->setContentsMargins(0, 0, 0, 0);
    place(*m_toolbar2, toolbar2Twips);
    // A combo box sends activated only for a choice the user makes, not for a change made in code.
    // UpdateToolBar() can therefore fill the boxes without FontRebuild() being started through
    // this signal.
    connect(m_fontName, &QComboBox::activated, this, &TableEditor::FontRebuild);
    connect(m_fontSize, &QComboBox::activated, this, &TableEditor::FontRebuild);
    connect(m_fontSize, &FontSizeBox::entered, this, &TableEditor::FontRebuild);

    for (const QString &key : styleKeys)
        button(key)->setCheckable(true);
    // Runs after both addButtons() calls, because button() only finds what a toolbar already
    // holds. The actions join their group in the order of the key list, which makes an action's
    // place in the group equal to its alignment value; press() relies on that. An exclusive group
    // lets go of the old button when another one is checked.
    for (const auto &[group, keys] : {std::pair{m_horizontal, horizontalKeys}, std::pair{m_vertical, verticalKeys}}) {
        group->setExclusive(true);
        for (const QString &key : keys) {
            QAction *each = button(key);
            each->setCheckable(true);
            group->addAction(each);
        }
    }

    m_grid->setObjectName(QStringLiteral("qxtTable"));
    place(*m_grid, gridTwips);
    connect(m_grid, &QxTable::UpdateToolBar, this, &TableEditor::UpdateToolBar);
}

const QStringList &TableEditor::FontSizes()
{
    static const QStringList sizes = {"8",  "9",  "10", "12", "14", "16", "18", "20",
                                      "22", "24", "26", "28", "36", "48", "72"};
    return sizes;
}

void TableEditor::addButtons(QToolBar &toolbar, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (key == Separator) {
            toolbar.addSeparator();
            continue;
        }
        QAction *action =
            EditorToolbar::addButton(toolbar, key, toolTipOf(key), TablePictures::Picture(pictureKeyOf(key)));
        // The signal triggered comes from a click, not from setChecked(), so UpdateToolBar() can
        // check buttons without running their commands. The key is captured by value and stays
        // valid for as long as the connection lasts.
        connect(action, &QAction::triggered, this, [this, key] { RunCommand(key); });
    }
}

QAction *TableEditor::button(const QString &key) const
{
    QAction *found = EditorToolbar::button(*m_toolbar1, key);
    return found ? found : EditorToolbar::button(*m_toolbar2, key);
}

// ------------------------------------------------------------ the protocol

void TableEditor::LoadControls()
{
    TableGridModel &model = m_grid->model();
    // Multiplied in 64 bits and then clamped, as the model takes the width in 16 bits: with 15
    // twips to a pixel, 2200 pixels are 33000 twips, which is more than the 32767 that fit.
    model.setMaxFrameWidth(Numeric::clampToInt16(qint64(ContentWidth()) * TwipsPerPixel));
    model.setTableBackColor(copy().Aspect()->BackColor());
    copy().SetData(model);
    UpdateToolBar();
    // Comes after SetData(), because the links are checked against the cells in the model. With
    // the cells not loaded yet, links still in use would look unused.
    PurgeTableLinks(copy().Links(), model);
}

bool TableEditor::StorePanelData()
{
    if (!NeedsWidthQuestion(m_grid->model()))
        return true;
    return Prompter::current().question(GetResText(WidthQuestionText), Prompter::Buttons::OkCancel)
           == Prompter::Answer::Ok;
}

bool TableEditor::StoreControls()
{
    TableGridModel &model = m_grid->model();
    // The result only reports whether a cell holds text. The cells go into the working copy either
    // way, so an emptied table is written back as well.
    const bool filled = model.Filled();
    copy().GetData(model);
    return filled;
}

// ---------------------------------------------------------------- commands

void TableEditor::RunCommand(const QString &key)
{
    TableGridModel &model = m_grid->model();
    // A key that no branch knows does nothing. For Bold and Italic the button itself carries the
    // new state: a click has already toggled it when this runs, and FontRebuild() reads it from
    // there. Calling this method directly with one of these keys toggles nothing and just applies
    // the font as the toolbar shows it. The merge commands pass a step, 1 to join one more cell
    // and -1 to split one off.
    if (key == QLatin1String("Cut"))
        model.Cut();
    else if (key == QLatin1String("Copy"))
        model.Copy();
    else if (key == QLatin1String("Paste"))
        model.Paste();
    else if (key == QLatin1String("Undo"))
        model.Undo();
    else if (key == QLatin1String("AddRow"))
        model.AddRow();
    else if (key == QLatin1String("AddCol"))
        model.AddCol();
    else if (key == QLatin1String("DelRow"))
        model.DelRow();
    else if (key == QLatin1String("DelCol"))
        model.DelCol();
    else if (key == QLatin1String("Margin"))
        askNumber(MarginPromptText, MarginLowPixels, MarginHighPixels, true);
    else if (key == QLatin1String("BorderWidth"))
        askNumber(BorderPromptText, BorderLowPixels, BorderHighPixels, false);
    else if (key == QLatin1String("BorderColor") || key == QLatin1String("FColor")
             || key == QLatin1String("BackColor"))
        pickColour(key);
    else if (styleKeys.contains(key))
        FontRebuild();
    else if (key == QLatin1String("Link"))
        editLink();
    else if (key == QLatin1String("MergeHor"))
        model.setSizeHor(1);
    else if (key == QLatin1String("MergeVer"))
        model.setSizeVer(1);
    else if (key == QLatin1String("UnMergeHor"))
        model.setSizeHor(-1);
    else if (key == QLatin1String("UnMergeVer"))
        model.setSizeVer(-1);
    else if (horizontalKeys.contains(key))
        model.setAlignHorizontal(static_cast<qint16>(horizontalKeys.indexOf(key)));
    else if (verticalKeys.contains(key))
        model.setAlignVertical(static_cast<qint16>(verticalKeys.indexOf(key)));
}

// Asks for the cell margin (margin true) or the border width. The user answers in whole pixels
// while the model keeps twips, so the value is converted on the way in and on the way out: with 15
// twips to a pixel, a stored 45 is offered as 3, and an answer of 5 is stored as 75. A cancelled
// question leaves the model alone.
void TableEditor::askNumber(int promptText, int lowPixels, int highPixels, bool margin)
{
    TableGridModel &model = m_grid->model();
    const qint16 now = wholePixels(margin ? model.MARGIN() : model.BorderWidth());
    // The upper limit is passed before the lower one.
    const std::optional<qint16> chosen = InputValue(dialogOwner(), GetResText(promptText), now,
                                                    static_cast<qint16>(highPixels), static_cast<qint16>(lowPixels));
    if (!chosen)
        return;
    const auto twips = static_cast<qint16>(*chosen * TwipsPerPixel);
    if (margin)
        model.setMARGIN(twips);
    else
        model.setBorderWidth(twips);
}

int TableEditor::buttonLeftTwips(const QString &key) const
{
    QAction *action = button(key);
    // Any key that is not on the first toolbar is looked for on the second. If neither has it,
    // action is null and the result is 0.
    QToolBar &holder = EditorToolbar::button(*m_toolbar1, key) ? *m_toolbar1 : *m_toolbar2;
    QWidget *shown = action ? holder.widgetForAction(action) : nullptr;
    // x() counts from the left edge of the toolbar that holds the button, not from the editor's
    // edge.
    return shown ? PixelToTwips(shown->x()) : 0;
}

void TableEditor::pickColour(const QString &key)
{
    TableGridModel &model = m_grid->model();
    // One of three keys is expected; whatever is neither BorderColor nor FColor is treated as the
    // cell's background colour, both when the present colour is read and when the chosen one is
    // stored.
    const bool border = key == QLatin1String("BorderColor");
    const bool fore = key == QLatin1String("FColor");
    // Must be the toolbar the button sits on, since buttonLeftTwips() measures from that toolbar's
    // edge. Of the three colour buttons only BorderColor is on the first one.
    QToolBar &anchor = border ? *m_toolbar1 : *m_toolbar2;
    const Colour now = border ? model.BorderColor() : fore ? model.ForeColor() : model.BackColor();
    const std::optional<Colour> chosen =
        PickColor(dialogOwner(), anchor, ColorPicker::InvisibleEntry::Hidden, now, buttonLeftTwips(key));
    if (!chosen)
        return;
    if (border)
        model.setBorderColor(*chosen);
    else if (fore)
        model.setForeColor(*chosen);
    else
        model.setBackColor(*chosen);
}

void TableEditor::editLink()
{
    TableGridModel &model = m_grid->model();
    const qint16 before = model.LinkID();
    // The number names the current cell's link. The link is kept in the working copy's collection,
    // and the model holds only this number.
    const qint16 after = copy().Links().Add(dialogOwner(), site(), before);
    // A cancelled link editor changes nothing.
    if (after != before)
        model.setLinkID(after);
}

void TableEditor::FontRebuild()
{
    TableGridModel &model = m_grid->model();
    // Name, size, bold and italic are all taken from the toolbar, not just the one the user
    // changed. With several cells selected, a click on Bold therefore also gives them the name and
    // size shown in the boxes.
    const ::Font font = ToolbarFont(m_fontName->currentText(), m_fontSize->currentText(), button("Bold")->isChecked(),
                                    button("Italic")->isChecked(), model.Font());
    (void)model.setFont(font);
    UpdateToolBar();
}

// ----------------------------------------------------------- the toolbars

void TableEditor::UpdateToolBar()
{
    // Everything below comes from this one reading of the model. The buttons are used without a
    // null test, so each key named here has to stay in one of the toolbar key lists.
    const TableToolbarState state = TableToolbarState::Of(m_grid->model());
    // Showing the current cell's font applies nothing.
    m_fontName->showSelectionValue(state.fontName);
    m_fontSize->showSelectionValue(state.fontSize);
    button("Bold")->setChecked(state.bold);
    button("Italic")->setChecked(state.italic);
    button("AddRow")->setEnabled(state.addRow);
    button("AddCol")->setEnabled(state.addCol);
    button("DelRow")->setEnabled(state.delRow);
    button("DelCol")->setEnabled(state.delCol);
    button("MergeHor")->setEnabled(state.mergeHor);
    button("MergeVer")->setEnabled(state.mergeVer);
    button("UnMergeHor")->setEnabled(state.unMergeHor);
    button("UnMergeVer")->setEnabled(state.unMergeVer);
    press(*m_horizontal, state.alignHorizontal);
    press(*m_vertical, state.alignVertical);
}

// Checks the button at the given place in the group; 2 in the horizontal group is Right. Its
// neighbours are released by the exclusive group. Without a value the group stays as it was, and
// an index outside the group is ignored.
void TableEditor::press(QActionGroup &group, std::optional<int> pressed)
{
    if (!pressed)
        return;
    const QList<QAction *> buttons = group.actions();
    if (*pressed >= 0 && *pressed < buttons.size())
        buttons.at(*pressed)->setChecked(true);
}
