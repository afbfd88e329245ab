/*
 * Puts the page map on screen as a tree with buttons, two check boxes and a pop-up menu, and
 * leaves every rule to the PageMap object it holds. A user action goes to the map, and the tree is
 * then redrawn from the map and the controls set for the selected node. The panel is also the
 * map's host: when the map asks for the site, the current page or a store, the call comes back
 * here and is passed on to the wizard.
 */
#include "PageMapPanel.h"

#include "MapPictures.h"
#include "MapTreeView.h"
#include "PanelWizard.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "Twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>

namespace {

// Places are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so a left edge
// of 300 is 20 pixels.
const QRect treeTwips(300, 1020, 6870, 4950);
constexpr int ButtonLeft = 7440;
constexpr int ButtonWidth = 1290;
constexpr int ButtonHeight = 330;
const QRect hiddenTwips(7440, 3900, 1215, 375);
const QRect lockedTwips(7440, 4380, 1215, 435);
constexpr Colour ButtonBackColor = 0x00F8F8F8;
constexpr Colour CaptionColor = 0x00333333;
// The same grey as 0x808080, written in decimal.
constexpr Colour DisabledCaptionColor = 8421504;
const QString treeFontName = QStringLiteral("Tahoma");
constexpr qreal TreeFontPoints = 8.25;

struct ButtonPlace
{
    PageMapPanel::Button button;
    const char *name;
    const char *caption;
    // The only coordinate that differs between buttons; left edge, width and height are shared
    // constants.
    int top;
};

// Tops step by 420, which leaves 90 between buttons 330 high; the step of 540 from 2280 to 2820
// sets the two move buttons apart. Each button needs its entry: a missing one would leave a blank
// entry in the array and an unfilled slot in m_buttons.
const std::array<ButtonPlace, PageMapPanel::ButtonCount> buttonPlaces{{
    {PageMapPanel::Button::AddLevel, "qxbAddLevel", "Nuovo livello", 1020},
    {PageMapPanel::Button::AddPage, "qxbAddPage", "Nuova pagina", 1440},
    {PageMapPanel::Button::Delete, "qxbDel", "Elimina", 1860},
    {PageMapPanel::Button::Rename, "qxbRename", "Rinomina", 2280},
    {PageMapPanel::Button::MoveUp, "qxbUp", "Sposta sopra", 2820},
    {PageMapPanel::Button::MoveDown, "qxbDown", "Sposta sotto", 3240},
}};

struct MenuEntry
{
    PageMapPanel::MenuCommand command;
    const char *name;
    const char *caption;
};

// The order here is the order in the menu. The ampersand marks the letter that picks an entry; the
// last one uses its second letter because C already belongs to Copia.
const std::array<MenuEntry, 4> menuEntries{{
    {PageMapPanel::MenuCommand::Cut, "mnuPageCut", "&Taglia"},
    {PageMapPanel::MenuCommand::Copy, "mnuPageCopy", "&Copia"},
    {PageMapPanel::MenuCommand::Paste, "mnuPagePaste", "&Incolla"},
    {PageMapPanel::MenuCommand::Delete, "mnuPageDel", "C&ancella"},
}};

// The caption broken into lines that fit beside the box's tick, as a narrow
// check box shows it.
void wrapCaption(QCheckBox &box)
{
    const QStyle &style = *box.style();
    // The box must have its final width before this runs, so buildCheckBoxes places it first. A
    // box 100 pixels wide with a tick of 13 and a gap of 6 leaves 79 for text.
    const int room = box.width() - style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box)
                     - style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box) - 2;
    const QFontMetrics metrics(box.font());
    QStringList lines;
    for (const QString &word : box.text().split(u' ')) {
        // Fills each line with as many words as fit. A single word wider than the room gets a line
        // of its own and is not broken.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= room)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    box.setText(lines.join(u'\n'));
    // Comes after setText because the size hint depends on the new line breaks. The box only grows
    // in height, never shrinks.
    box.resize(box.width(), std::max(box.height(), box.sizeHint().height()));
}

qint32 stateOf(bool enabled)
{
    return enabled ? QxButton::NormalState : QxButton::DisabledState;
}

} // namespace

PageMapPanel::PageMapPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::PageMap, wizard, parent)
    , m_map(*this)
    , m_tree(new MapTreeView(m_map, this))
{
    QFont treeFont(treeFontName);
    treeFont.setPointSizeF(TreeFontPoints);
    m_tree->setFont(treeFont);
    place(*m_tree, treeTwips);
    buildButtons();
    buildCheckBoxes();
    buildPopUpMenu();
    connectTree();
    // Comes last since it sets the buttons and boxes built above. No node is selected yet, so
    // everything starts disabled.
    NodeClick();
}

void PageMapPanel::buildButtons()
{
    for (const ButtonPlace &place : buttonPlaces) {
        auto *made = new QxButton(this);
        made->setObjectName(QString::fromLatin1(place.name));
        const QRect twips(ButtonLeft, place.top, ButtonWidth, ButtonHeight);
        // Qualified because the loop variable place hides the member function of that name.
        PanelWidget::place(*made, twips);
        const int lineHeight = QFontMetrics(made->CaptionFont().toQFont()).height();
        const int textTop = std::max(0, (TwipsToPixel(ButtonHeight) - lineHeight) / 2);
        made->ReadProperties({{QStringLiteral("Caption"), QString::fromUtf8(place.caption)},
                              {QStringLiteral("BackColor"), uint(ButtonBackColor)},
                              {QStringLiteral("ForeColor"), uint(CaptionColor)},
                              {QStringLiteral("DisabledColor"), uint(DisabledCaptionColor)},
                              {QStringLiteral("TextWidth"), ButtonWidth},
                              {QStringLiteral("TextY"), PixelToTwips(textTop)}});
        const Button which = place.button;
        connect(made, &QxButton::Click, this, [this, which] { ButtonClicked(which); });
        // Filed under the enum's value, not the place in the table, so button() finds it even if
        // the table is reordered.
        m_buttons[static_cast<std::size_t>(which)] = made;
    }
}

void PageMapPanel::buildCheckBoxes()
{
    m_hidden = new QCheckBox(QStringLiteral("Non visibile sul menu"), this);
    m_hidden->setObjectName(QStringLiteral("chkHidden"));
    place(*m_hidden, hiddenTwips);
    m_locked = new QCheckBox(QStringLiteral("Pagina protetta"), this);
    m_locked->setObjectName(QStringLiteral("chkLocked"));
    place(*m_locked, lockedTwips);
    wrapCaption(*m_hidden);
    wrapCaption(*m_locked);
    // Clicks only: the node click sets the boxes without touching the map.
    for (QCheckBox *box : {m_hidden, m_locked}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            // Both boxes are read whichever was clicked, because the map sets one picture that
            // stands for both states together.
            m_map.HiddenLockedClicked({.hidden = m_hidden->isChecked(), .locked = m_locked->isChecked()});
            ShowChange();
        });
    }
}

void PageMapPanel::buildPopUpMenu()
{
    m_popUp = new QMenu(this);
    m_popUp->setObjectName(QStringLiteral("mnuPage"));
    for (const MenuEntry &entry : menuEntries) {
        if (entry.command == MenuCommand::Delete)
            m_popUp->addSeparator();
        QAction *action = m_popUp->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        m_menuActions[static_cast<std::size_t>(entry.command)] = action;
    }
    // Connected after the loop, since menuAction reads the slots the loop fills.
    connect(&menuAction(MenuCommand::Cut), &QAction::triggered, this, [this] { ShowChangeIf(m_map.CutPage()); });
    connect(&menuAction(MenuCommand::Copy), &QAction::triggered, this, [this] { ShowChangeIf(m_map.CopyPage()); });
    connect(&menuAction(MenuCommand::Paste), &QAction::triggered, this, [this] {
        const bool pasted = m_map.PastePage();
        ShowChangeIf(pasted);
        // The label editor opens only once the tree has been redrawn with the pasted page as the
        // selected node.
        if (pasted)
            m_tree->EditSelectedLabel();
    });
    // Takes the button's path, so the user is asked before the node goes; Cut deletes without
    // asking.
    connect(&menuAction(MenuCommand::Delete), &QAction::triggered, this,
            [this] { ButtonClicked(Button::Delete); });
}

void PageMapPanel::connectTree()
{
    // Keeps the map's selection in step with the tree, whether the current item changes by mouse,
    // keyboard or code. The map's commands work on that selection, not on the widget's.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        m_map.Select(m_tree->nodeOf(current));
        NodeClick();
    });
    const auto showOpen = [this](QTreeWidgetItem *item, PageMap::Folder folder) {
        if (MapNode *node = m_tree->nodeOf(item)) {
            m_map.SetExpanded(*node, folder);
            // Only this item's icon is renewed; the tree is not rebuilt while it is opening or
            // closing one of its items.
            item->setIcon(0, MapPictures::NodeIcon(node->Image()));
        }
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this, [showOpen](QTreeWidgetItem *item) { showOpen(item, PageMap::Folder::Open); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [showOpen](QTreeWidgetItem *item) { showOpen(item, PageMap::Folder::Closed); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (MapNode *node = m_tree->nodeOf(item))
            m_map.DoubleClick(*node);
    });
    connect(m_tree, &MapTreeView::nodeDropped, this, [this] { ShowChange(); });
    // Queued: the label editor has closed before the map answers, with a
    // message if need be.
    connect(
        m_tree, &MapTreeView::labelEdited, this,
        [this](const QString &key, const QString &text) {
            // The node is looked up by key because the call is queued: by the time it arrives the
            // node may have been deleted, and then nothing happens.
            if (MapNode *node = m_map.Find(key)) {
                // The answer is not needed, as the tree is shown afresh either way. After a
                // refusal the node still has its former text.
                m_map.AfterLabelEdit(*node, text);
                ShowChange();
            }
        },
        Qt::QueuedConnection);
    connect(m_tree, &MapTreeView::popUpRequested, this, &PageMapPanel::ShowPopUpMenu);
}

QxButton &PageMapPanel::button(Button which) const
{
    return *m_buttons.at(static_cast<std::size_t>(which));
}

QAction &PageMapPanel::menuAction(MenuCommand command) const
{
    return *m_menuActions.at(static_cast<std::size_t>(command));
}

// ------------------------------------------------------------ entry points

void PageMapPanel::LoadSite(Site &site)
{
    // The map is filled before the view is drawn from it, and the controls come last because they
    // depend on the node the map has selected.
    m_map.FillMapFromPages(site);
    m_tree->ShowMap();
    NodeClick();
}

void PageMapPanel::EnterPanel()
{
    NodeClick();
    m_tree->setFocus();
}

bool PageMapPanel::StorePanel()
{
    if (m_map.StorePanel())
        return true;
    // On a refusal the map has selected the offending node and may have opened folders above it,
    // so the view must follow.
    ShowChange();
    return false;
}

void PageMapPanel::RunKeyCommand(PanelKeyCommand command)
{
    std::optional<Button> which;
    switch (command) {
    case PanelKeyCommand::AddPage: which = Button::AddPage; break;
    case PanelKeyCommand::AddLevel: which = Button::AddLevel; break;
    case PanelKeyCommand::MoveUp: which = Button::MoveUp; break;
    case PanelKeyCommand::MoveDown: which = Button::MoveDown; break;
    case PanelKeyCommand::RenameNode: which = Button::Rename; break;
    case PanelKeyCommand::DeleteNode: which = Button::Delete; break;
    default: return;
    }
    // A key obeys the same rule as its button: when the button is disabled for the selected node,
    // the key does nothing. The default case above has returned, so which holds a value here.
    if (button(*which).State() == QxButton::NormalState)
        ButtonClicked(*which);
}

// ----------------------------------------------------------------- showing

void PageMapPanel::NodeClick()
{
    const PageMap::ControlStates states = m_map.NodeClick();
    button(Button::AddLevel).setState(stateOf(states.addLevel));
    button(Button::AddPage).setState(stateOf(states.addPage));
    button(Button::MoveUp).setState(stateOf(states.moveUp));
    button(Button::MoveDown).setState(stateOf(states.moveDown));
    button(Button::Delete).setState(stateOf(states.remove));
    button(Button::Rename).setState(stateOf(states.rename));
    m_locked->setEnabled(states.lockedEnabled);
    m_hidden->setEnabled(states.hiddenEnabled);
    // Set even when the box is disabled, so a tick left by the node selected before does not
    // linger on a level or the menu.
    m_locked->setChecked(states.locked);
    m_hidden->setChecked(states.hidden);
}

// The controls are refreshed and the focus goes back to the tree even when nothing changed, so the
// keyboard works on the tree again after a button click.
void PageMapPanel::ShowChangeIf(bool changed)
{
    if (changed)
        m_tree->ShowMap();
    NodeClick();
    m_tree->setFocus();
}

void PageMapPanel::ButtonClicked(Button which)
{
    switch (which) {
    case Button::AddLevel:
    case Button::AddPage: {
        const bool added = which == Button::AddLevel ? m_map.AddMapLevel() : m_map.AddMapPage(PageMap::Paste::No);
        ShowChangeIf(added);
        // Must follow ShowChangeIf, which redraws the tree and takes the focus; an editor opened
        // earlier would be disturbed by both.
        if (added)
            m_tree->EditSelectedLabel();
        break;
    }
    case Button::Delete: ShowChangeIf(m_map.DeleteMapNode(PageMap::Ask::Yes)); break;
    // Only opens the editor. The new text arrives later through labelEdited, which hands it to the
    // map.
    case Button::Rename: m_tree->EditSelectedLabel(); break;
    case Button::MoveUp: ShowChangeIf(m_map.MoveUp()); break;
    case Button::MoveDown: ShowChangeIf(m_map.MoveDown()); break;
    }
}

void PageMapPanel::ShowPopUpMenu(const QPoint &globalPosition)
{
    if (m_map.Selected() == nullptr)
        return;
    // Worked out each time the menu opens, because the clipboard may have been filled since the
    // node was selected.
    const PageMap::MenuStates states = m_map.PopUpStates();
    menuAction(MenuCommand::Cut).setEnabled(states.cut);
    menuAction(MenuCommand::Copy).setEnabled(states.copy);
    menuAction(MenuCommand::Paste).setEnabled(states.paste);
    menuAction(MenuCommand::Delete).setEnabled(states.remove);
    // Returns at once without waiting for a choice; the chosen action arrives through its
    // triggered signal.
    m_popUp->popup(globalPosition);
}

// ------------------------------------------------------------- the host

Site *PageMapPanel::site() const
{
    return wizard().site();
}

Page *PageMapPanel::CurrentPage() const
{
    return wizard().CurrentPage();
}

void PageMapPanel::setCurrentPage(Page *page)
{
    wizard().setCurrentPage(page);
}

void PageMapPanel::SetModified()
{
    // The map only ever raises the flag; nothing in this panel lowers it.
    wizard().SetModified(true);
}

bool PageMapPanel::StorePanelFirst()
{
    // Goes through the wizard rather than straight to this panel's StorePanel, and its answer
    // tells the map's commands whether they may go on.
    return wizard().Panels_GetData(PanelWizard::ExportAction::Run);
}

void PageMapPanel::ShowPageGrid()
{
    wizard().ShowPanel(PanelNumber::PageGrid);
}
