/*
 * Builds the toolbar, scroll bar, menus and path label around the page grid and turns what the
 * user does with them into calls on PageGrid and PageGridCommands. EnterPanel loads the wizard's
 * current page into the grid, and StorePanel has the grid stored again. In between, a tool, a menu
 * entry or a released mouse button runs its command and then refresh, which copies the grid's
 * state back to the scroll bar, the tools and the view. The scroll bar is the one control that
 * writes to the grid directly, so refresh silences it while setting it.
 */
#include "PageGridPanel.h"

#include "ControlColors.h"
#include "EditorOpener.h"
#include "GridPictures.h"
#include "InputDialog.h"
#include "Page.h"
#include "PageGrid.h"
#include "PageGridView.h"
#include "PanelWizard.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace {

// Places on the panel in twips; at 96 dpi 15 twips make one pixel, so the grid box of 5445 by 5025
// becomes 363 by 335 pixels. The toolbar and the scroll bar both end at 5430, which leaves 15
// twips, one pixel, for the box's right border at 5445.
const QRect currentPageLabelTwips(0, 660, 1320, 240);
const QRect pagePathTwips(1320, 660, 7800, 240);
const QRect paletteFrameTwips(5640, 900, 3435, 5085);
const QRect toolbarTwips(15, 975, 5415, 390);
const QRect gridBoxTwips(0, 960, 5445, 5025);
const QRect scrollBarTwips(5175, 1380, 255, 4590);
constexpr Colour GridBoxBorderColor = 0x00808080;
constexpr Colour GridBoxFillColor = 0x00F1F1F1;
const QString pathSeparator = QStringLiteral("\\");

// The key becomes the action's object name and the tip serves as both its text and its tooltip.
// The picture has a field of its own because its name can differ from the key, as with AlignObj
// and "Align_Center".
struct ToolEntry
{
    GridTool tool;
    const char *key;
    const char *tip;
    const char *picture;
};
// The entries must stand in the order of the GridTool values: buildToolbar appends one action per
// entry, and tool() later fetches an action by its value as the index.
const std::array<ToolEntry, GridToolCount> tools{{
    {GridTool::EditObj, "EditObj", "Accede all'inserimento del contenuto dell'oggetto selezionato", "EditObj"},
    {GridTool::Aspect, "Aspect", "Aspetto della cella", "Aspect"},
    {GridTool::AlignObj, "AlignObj", "Allineamento dell'oggetto", "Align_Center"},
    {GridTool::MergeHor, "MergeHor", "Allarga l'oggetto di una colonna", "MergeHor"},
    {GridTool::MergeVer, "MergeVer", "Allarga l'oggetto di una riga", "MergeVer"},
    {GridTool::UnMergeHor, "UnMergeHor", "Riduce l'oggetto di una colonna", "UnMergeHor"},
    {GridTool::UnMergeVer, "UnMergeVer", "Riduce l'oggetto di una riga", "UnMergeVer"},
    {GridTool::Str_AddRowAt, "Str_AddRowAt", "Aggiunge una riga nella posizione specificata", "Str_AddRowAt"},
    {GridTool::Str_AddCol, "Str_AddCol", "Aggiunge una colonna", "AddCol"},
    {GridTool::Str_DelRowAt, "Str_DelRowAt", "Elimina la riga della pagina specificata", "Str_DelRowAt"},
    {GridTool::Str_DelCol, "Str_DelCol", "Rimuove l'ultima colonna", "DelCol"},
    {GridTool::Effect, "Effect", "Effetto di visualizzazione per la pagina", "EffectOff"},
}};
// Groups of the toolbar: a gap after these.
constexpr std::array groupEnds{GridTool::AlignObj, GridTool::UnMergeVer, GridTool::Str_DelCol};

// The entries of the alignment menu, each group in the order of its values.
constexpr std::array verticalEntries{"&Alto", "&Centro", "&Basso"};
constexpr std::array horizontalEntries{"&Sinistra", "C&entro", "&Destra"};

// The value of a tool as an index, both into m_tools and into the states that UpdateGridToolbar
// returns.
size_t at(GridTool tool)
{
    return static_cast<size_t>(tool);
}

// The group is exclusive by Qt's default, so checking one entry clears the other. The order of the
// calls fixes each entry's position in the group, and that position is the alignment value it
// stands for.
QAction *addCheckable(QMenu &menu, QActionGroup &group, const char *caption, const QString &name)
{
    QAction *entry = menu.addAction(QString::fromUtf8(caption));
    entry->setObjectName(name);
    entry->setCheckable(true);
    group.addAction(entry);
    return entry;
}

// Gives -1 when nothing is checked, because checkedAction() is then null and is not found in the
// list.
qsizetype checkedIndex(const QActionGroup &group)
{
    return group.actions().indexOf(group.checkedAction());
}

// Marks the entry for value or, when the menu has none for it, clears the mark: with three
// entries, 1 checks the second and 5 leaves the group unmarked. setChecked emits toggled but not
// triggered, so setting the marks does not run alignmentChosen.
void checkEntry(QActionGroup &group, qint16 value)
{
    const QList<QAction *> entries = group.actions();
    if (value >= 0 && value < entries.size())
        entries[value]->setChecked(true);
    else if (QAction *checked = group.checkedAction())
        checked->setChecked(false);
}

// The grid's editors open where the wizard opens every editor.
class WizardEditors : public EditorOpener
{
public:
    // Holds the wizard by reference, so the wizard has to outlive this object.
    explicit WizardEditors(PanelWizard &wizard)
        : m_wizard(wizard)
    {
    }
    void OpenEditor(const EditedObject &object) override { m_wizard.OpenEditor(object); }

private:
    PanelWizard &m_wizard;
};

} // namespace

// Members are initialised in the order of their declaration in the class, so m_grid has to stay
// declared before m_commands and m_view, which are given *m_grid. The callbacks write
// this->wizard() because the parameter hides the accessor of the same name.
PageGridPanel::PageGridPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::PageGrid, wizard, parent)
    , m_pagePath(new QLabel(this))
    , m_grid(std::make_unique<PageGrid>([this] { this->wizard().SetModified(true); }))
    , m_commands(std::make_unique<PageGridCommands>(*m_grid, [this] { this->wizard().SetModified(true); }))
    , m_editors(std::make_unique<WizardEditors>(wizard))
    , m_toolbar(new QToolBar(this))
    , m_view(new PageGridView(*m_grid, this))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
    , m_alignMenu(new QMenu(this))
    , m_alignVertical(new QActionGroup(m_alignMenu))
    , m_alignHorizontal(new QActionGroup(m_alignMenu))
    , m_objectMenu(new QMenu(this))
{
    auto *label = new QLabel(QStringLiteral("Pagina corrente:"), this);
    label->setObjectName(QStringLiteral("lblLabel44"));
    place(*label, currentPageLabelTwips);

    m_pagePath->setObjectName(QStringLiteral("lblCurPage"));
    // Without this the label would guess the format, and a page name that looks like markup would
    // be shown as rich text.
    m_pagePath->setTextFormat(Qt::PlainText);
    QFont bold = m_pagePath->font();
    bold.setBold(true);
    m_pagePath->setFont(bold);
    place(*m_pagePath, pagePathTwips);

    buildToolbar();
    m_scrollBar->setObjectName(QStringLiteral("vsbPgStr"));
    place(*m_scrollBar, scrollBarTwips);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    // The scroll bar lies within the view's place (5175 to 5430 of 15 to 9075 twips across), so it
    // has to be above the view to be seen and clicked.
    m_scrollBar->raise();
    // Runs when the user scrolls; refresh blocks this signal, so values coming from the grid are
    // not written back to it.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_grid->setScrollValue(value);
        m_view->update();
    });
    connect(m_view, &PageGridView::released, this, &PageGridPanel::gridReleased);
    // The wheel turns the scroll bar, whose page step of one row bounds a notch.
    connect(m_view, &PageGridView::wheelOverGrid, this,
            [this](QWheelEvent *wheel) { QCoreApplication::sendEvent(m_scrollBar, wheel); });
    // A double click on an empty part of the grid leaves no frame selected (a negative index), and
    // then no editor opens.
    connect(m_view, &PageGridView::doubleClicked, this, [this] {
        if (m_grid->SelectedFrame() >= 0)
            runTool(GridTool::EditObj);
    });
    buildMenus();
    // The commands get a bare pointer; the panel keeps the ownership through m_editors.
    m_commands->setEditorOpener(m_editors.get());
    m_commands->setRowAsker([this](const QString &prompt, qint16 value, qint16 low, qint16 high) {
        return InputValue(this, prompt, value, low, high);
    });
}

// Defined here and not in the header because the unique_ptr members need the complete types, which
// the header only declares.
PageGridPanel::~PageGridPanel() = default;

// Creates the actions without pictures; SetupOnLoad adds those later.
void PageGridPanel::buildToolbar()
{
    m_toolbar->setObjectName(QStringLiteral("tlbPgStr"));
    m_toolbar->setIconSize(QSize(GridPictures::ToolSide, GridPictures::ToolSide));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    QPalette shade = m_toolbar->palette();
    shade.setColor(QPalette::Window, ControlColor(GridBoxFillColor));
    shade.setColor(QPalette::Button, ControlColor(GridBoxFillColor));
    m_toolbar->setPalette(shade);
    place(*m_toolbar, toolbarTwips);
    for (const ToolEntry &entry : tools) {
        QAction *action = m_toolbar->addAction(QString::fromUtf8(entry.tip));
        action->setObjectName(QString::fromLatin1(entry.key));
        action->setToolTip(QString::fromUtf8(entry.tip));
        const GridTool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { runTool(tool); });
        m_tools.append(action);
        // The separator is an action of the toolbar but is not put in m_tools, so it does not
        // shift the indexes that tool() relies on.
        if (std::find(groupEnds.begin(), groupEnds.end(), tool) != groupEnds.end())
            m_toolbar->addSeparator();
    }
}

void PageGridPanel::buildMenus()
{
    m_alignMenu->setObjectName(QStringLiteral("mnuAlignObj"));
    for (size_t i = 0; i < verticalEntries.size(); ++i)
        addCheckable(*m_alignMenu, *m_alignVertical, verticalEntries[i], QStringLiteral("mnuAlignVer%1").arg(i));
    m_alignMenu->addSeparator()->setObjectName(QStringLiteral("mnuAlignSep"));
    for (size_t i = 0; i < horizontalEntries.size(); ++i)
        addCheckable(*m_alignMenu, *m_alignHorizontal, horizontalEntries[i], QStringLiteral("mnuAlignHor%1").arg(i));
    // Both groups lead to the same slot, which reads the two marks together instead of asking
    // which entry was clicked.
    connect(m_alignVertical, &QActionGroup::triggered, this, &PageGridPanel::alignmentChosen);
    connect(m_alignHorizontal, &QActionGroup::triggered, this, &PageGridPanel::alignmentChosen);

    m_objectMenu->setObjectName(QStringLiteral("mnuPopUpObj"));
    const auto entry = [this](QMenu &menu, const QString &caption, const QString &name) {
        QAction *added = menu.addAction(caption);
        added->setObjectName(name);
        return added;
    };
    m_cut = entry(*m_objectMenu, QStringLiteral("&Taglia"), QStringLiteral("mnuPopUpObjCut"));
    m_copy = entry(*m_objectMenu, QStringLiteral("&Copia"), QStringLiteral("mnuPopUpObjCopy"));
    m_paste = entry(*m_objectMenu, QStringLiteral("&Incolla"), QStringLiteral("mnuPopUpObjPaste"));
    m_objectMenu->addSeparator();
    m_delete = entry(*m_objectMenu, QStringLiteral("C&ancella"), QStringLiteral("mnuPopUpObjDel"));
    m_objectMenu->addSeparator();
    m_aspectMenu = m_objectMenu->addMenu(QStringLiteral("&Aspetto cella"));
    m_aspectMenu->setObjectName(QStringLiteral("mnuPopUpObjAspect"));
    m_copyStyle = entry(*m_aspectMenu, QStringLiteral("&Copia stile"), QStringLiteral("mnuPopUpObjAspectCopy"));
    m_pasteStyle = entry(*m_aspectMenu, QStringLiteral("&Incolla stile"), QStringLiteral("mnuPopUpObjAspectPaste"));

    connect(m_cut, &QAction::triggered, this, [this] { runMenuCommand(&PageGridCommands::CutObject); });
    connect(m_copy, &QAction::triggered, this, [this] { runMenuCommand(&PageGridCommands::CopyObject); });
    connect(m_paste, &QAction::triggered, this, [this] { runMenuCommand(&PageGridCommands::PasteObject); });
    // Connected on its own because DeleteObject takes an argument and so does not fit the pointer
    // type of runMenuCommand.
    connect(m_delete, &QAction::triggered, this, [this] {
        m_commands->DeleteObject(PageGridCommands::Confirm::Ask);
        refresh();
    });
    connect(m_copyStyle, &QAction::triggered, this, [this] { runMenuCommand(&PageGridCommands::CopyStyle); });
    connect(m_pasteStyle, &QAction::triggered, this, [this] { runMenuCommand(&PageGridCommands::PasteStyle); });
}

QAction &PageGridPanel::tool(GridTool tool) const
{
    return *m_tools.at(static_cast<qsizetype>(at(tool)));
}

// ---------------------------------------------------------- wizard calls

void PageGridPanel::SetupOnLoad()
{
    // The Effect tool starts with the table's "EffectOff" here; EnterPanel replaces it according
    // to the page.
    for (const ToolEntry &entry : tools)
        tool(entry.tool).setIcon(QIcon(GridPictures::ToolPicture(QString::fromLatin1(entry.picture))));
    SetFlatToolbar(*m_toolbar);
    refresh();
}

void PageGridPanel::DrawPanelFrames()
{
    DrawFrame(*this, paletteFrameTwips, QStringLiteral("Oggetti disponibili"));
}

void PageGridPanel::EnterPanel()
{
    Page *page = wizard().CurrentPage();
    m_pagePath->setText(page ? page->GetFullPath(pathSeparator, true) : QString());
    QPalette shade = m_pagePath->palette();
    shade.setColor(QPalette::WindowText, page && page->Locked() ? LockedPageColor : QColor(Qt::black));
    m_pagePath->setPalette(shade);

    // Back from an editor on the same page, the object edited stays selected.
    const bool samePage = page && page == m_grid->CurrentPage();
    // The selection is remembered by the frame's tag, not its index, so it can be found again
    // after the grid is redrawn. It has to be read before setCurrentPage, which also decides
    // samePage's answer from then on.
    const int selected = m_grid->SelectedFrame();
    const QString selectedKey = samePage && selected >= 0 ? m_grid->Frame(selected).tag : QString();
    m_grid->setCurrentPage(page);
    m_grid->DrawPageGrid();
    m_grid->SelectFrameOf(selectedKey);
    if (page)
        m_grid->setScrollValue(page->ScrollValue());
    // An effect index of 0 counts as no effect; any other value shows the "EffectOn" picture.
    const bool withEffect = page && page->Effect().Index() != 0;
    tool(GridTool::Effect)
        .setIcon(QIcon(GridPictures::ToolPicture(withEffect ? QStringLiteral("EffectOn") : QStringLiteral("EffectOff"))));
    // Comes last, since the scroll bar and the tools take their state from the page, the selection
    // and the scroll value set above.
    refresh();
}

bool PageGridPanel::StorePanel()
{
    // The panel never refuses to be left: the result is true whatever the grid holds.
    m_grid->StorePageGrid();
    return true;
}

// A key can arrive while the matching button is disabled, so each command first checks that it
// applies: Delete needs a selected frame, and EditAspect asks the same states that enable the
// toolbar.
void PageGridPanel::RunKeyCommand(PanelKeyCommand command)
{
    switch (command) {
    case PanelKeyCommand::DeleteObject:
        if (m_grid->SelectedFrame() >= 0) {
            m_commands->DeleteObject(PageGridCommands::Confirm::Ask);
            refresh();
        }
        break;
    case PanelKeyCommand::EditAspect:
        if (m_commands->UpdateGridToolbar()[at(GridTool::Aspect)])
            runTool(GridTool::Aspect);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- commands

void PageGridPanel::runTool(GridTool tool)
{
    // Alignment only opens its menu here. popup() returns at once, and the change itself is made
    // later by alignmentChosen.
    if (tool == GridTool::AlignObj)
        showAlignMenu();
    else
        m_commands->RunTool(tool);
    refresh();
}

void PageGridPanel::showAlignMenu()
{
    if (!m_commands->UpdateGridToolbar()[at(GridTool::AlignObj)])
        return;
    const std::optional<PageGridCommands::Alignment> alignment = m_commands->SelectedAlignment();
    if (!alignment)
        return;
    // The marks are set anew on each opening, so they show the selected object's alignment and not
    // the last choice made for another one.
    checkEntry(*m_alignVertical, alignment->vertical);
    checkEntry(*m_alignHorizontal, alignment->horizontal);
    QWidget *button = m_toolbar->widgetForAction(&tool(GridTool::AlignObj));
    // The menu opens at the button's left edge and the toolbar's lower edge. The point is relative
    // to the button, so its own offset is taken off: in a toolbar 26 pixels high with the button
    // at y 2, it is 24. Without a button widget the toolbar's left edge is used.
    const QPoint under = button ? button->mapToGlobal(QPoint(0, m_toolbar->height() - button->y()))
                                : m_toolbar->mapToGlobal(QPoint(0, m_toolbar->height()));
    m_alignMenu->popup(under);
}

void PageGridPanel::alignmentChosen()
{
    // A group without a mark (a value the menu does not offer) keeps its value.
    const std::optional<PageGridCommands::Alignment> current = m_commands->SelectedAlignment();
    if (!current)
        return;
    // Starts from the object's present values so that an unmarked group changes nothing: with
    // vertical 1 and horizontal 7, choosing "&Basso" gives vertical 2, while horizontal has no
    // mark and stays 7.
    PageGridCommands::Alignment chosen = *current;
    if (const qsizetype vertical = checkedIndex(*m_alignVertical); vertical >= 0)
        chosen.vertical = static_cast<qint16>(vertical);
    if (const qsizetype horizontal = checkedIndex(*m_alignHorizontal); horizontal >= 0)
        chosen.horizontal = static_cast<qint16>(horizontal);
    m_commands->SetAlignment(chosen);
    refresh();
}

void PageGridPanel::gridReleased(Qt::MouseButton button, const QPoint &globalPosition, bool frameUnderPointer)
{
    // Done for every button, since the press or the drag before it may have changed the selection
    // or moved a frame.
    refresh();
    if (button != Qt::RightButton)
        return;
    const PageGridCommands::ObjectMenuStates states = m_commands->ObjectMenu(frameUnderPointer);
    m_cut->setEnabled(states.cut);
    m_copy->setEnabled(states.copy);
    m_paste->setEnabled(states.paste);
    m_delete->setEnabled(states.del);
    // Disabling the submenu's own action shuts the whole submenu, "Copia stile" included, which
    // therefore has no state of its own here.
    m_aspectMenu->menuAction()->setEnabled(states.aspect);
    m_pasteStyle->setEnabled(states.aspectPaste);
    m_objectMenu->popup(globalPosition);
}

// Takes a command without arguments as a member pointer, so that the menu entries share the
// refresh that has to follow.
void PageGridPanel::runMenuCommand(void (PageGridCommands::*command)())
{
    ((*m_commands).*command)();
    refresh();
}

void PageGridPanel::refresh()
{
    {
        // setRange clamps the bar's value and would report it. With the bar at 6, the grid at 2
        // and a new maximum of 3, the bar would send 3 to the grid, and the setValue below would
        // then read 3 instead of 2.
        const QSignalBlocker quiet(m_scrollBar);
        // Without a page the range is 0 to 0 and the bar is disabled, just as when all rows fit.
        const int maximum = m_grid->CurrentPage() ? m_grid->ScrollMaximum() : 0;
        m_scrollBar->setRange(0, maximum);
        m_scrollBar->setValue(m_grid->ScrollValue());
        m_scrollBar->setEnabled(maximum > 0);
    }
    const GridToolStates states = m_commands->UpdateGridToolbar();
    for (const ToolEntry &entry : tools)
        tool(entry.tool).setEnabled(states[at(entry.tool)]);
    m_view->update();
}

void PageGridPanel::paintEvent(QPaintEvent *event)
{
    PanelWidget::paintEvent(event);
    QPainter painter(this);
    // The box is painted on the panel itself, behind the toolbar, the view and the scroll bar,
    // which are child widgets and are drawn after it.
    const QRect box = TwipsToPixels(gridBoxTwips);
    painter.fillRect(box, ControlColor(GridBoxFillColor));
    painter.setPen(ControlColor(GridBoxBorderColor));
    // A one pixel outline covers one pixel more than the width and height given, so both are
    // reduced by one to keep the border within the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}
