/*
 * Puts a PagePicker on screen: the tree's items mirror its nodes, and what the user does to an
 * item is passed back to the picker, which decides what may be chosen. Choose fills the tree, runs
 * the window modally and reads the outcome from the tag. Items and nodes are tied by key alone, so
 * showTree must follow each refill of the picker. Ok and a double click meet in confirm; Annulla,
 * Esc and the close box end in reject.
 */
#include "PagePickerDialog.h"

#include "MapPictures.h"
#include "Prompter.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Places and sizes in twips.
const QSize clientSize(5175, 4860);
const QRect backgroundPlace(60, 45, 5055, 4380);
const QRect promptPlace(150, 135, 4875, 225);
const QRect treePlace(150, 390, 4875, 3960);
// The buttons stand below the frame, which ends at 45 + 4380 = 4425. Ok ends at 2550 + 1215 =
// 3765, 45 before Annulla, and Annulla ends at 5025, level with the right edge of the tree.
const QRect okPlace(2550, 4470, 1215, 345);
const QRect cancelPlace(3810, 4470, 1215, 345);

constexpr int KeyRole = Qt::UserRole;

} // namespace

std::optional<PagePickerDialog::Choice> PagePickerDialog::Choose(QWidget *owner, const Site &site, const QString &key)
{
    PagePickerDialog picker(owner);
    picker.Map_SetData(site, key);
    CenterForm(picker);
    Prompter::current().showModal(picker);
    if (picker.Tag() != QLatin1String("1"))
        return std::nullopt;
    return Choice{picker.PathText(), picker.SelectedKey()};
}

PagePickerDialog::PagePickerDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompt(new QLabel(QStringLiteral("Scegli la pagina del sito a cui saltare:"), this))
    , m_tree(new QTreeWidget(this))
    , m_ok(new QPushButton(QStringLiteral("&Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Elenco pagine"));
    setFont(WindowFont());
    DrawRaisedFrame(*this, backgroundPlace);

    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setGeometry(TwipsToPixels(promptPlace));
    m_tree->setObjectName(QStringLiteral("tvwMenu"));
    m_tree->setGeometry(TwipsToPixels(treePlace));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIconSize(QSize(MapPictures::NodeSize, MapPictures::NodeSize));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click chooses; it must not also open or close a level.
    m_tree->setExpandsOnDoubleClick(false);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setGeometry(TwipsToPixels(okPlace));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(TwipsToPixels(cancelPlace));
    // Without this, Annulla would take over Enter from Ok while it has the focus.
    m_cancel->setAutoDefault(false);
    setFixedSize(TwipsToPixel(clientSize));

    // Follows the current item rather than clicks, so moving with the arrow keys selects a page
    // too.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { nodeClicked(current); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { nodeDoubleClicked(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { folderChanged(item, PagePicker::Folder::Open); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { folderChanged(item, PagePicker::Folder::Closed); });
    connect(m_ok, &QPushButton::clicked, this, &PagePickerDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &PagePickerDialog::reject);
}

void PagePickerDialog::Map_SetData(const Site &site, const QString &selKey)
{
    m_picker.Map_SetData(site, selKey);
    showTree();
}

void PagePickerDialog::showTree()
{
    // Filling, expanding and selecting would otherwise run nodeClicked and folderChanged on a
    // half-built tree. As nodeClicked stays silent here, the state of Ok has to be set by hand at
    // the end.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    for (const MapNode *root : {m_picker.tree().Home(), m_picker.tree().Menu()}) {
        if (root != nullptr)
            addItems(nullptr, *root);
    }
    m_tree->expandAll();
    QTreeWidgetItem *selected = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr && m_picker.Selected() != nullptr; ++it) {
        if ((*it)->data(0, KeyRole).toString() == m_picker.Selected()->Key())
            selected = *it;
    }
    m_tree->setCurrentItem(selected);
    if (selected != nullptr)
        m_tree->scrollToItem(selected);
    m_ok->setEnabled(m_picker.OkEnabled());
}

void PagePickerDialog::addItems(QTreeWidgetItem *parent, const MapNode &node)
{
    auto *item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, node.Text());
    item->setData(0, KeyRole, node.Key());
    item->setIcon(0, MapPictures::NodeIcon(node.Image()));
    for (const auto &child : node.Children())
        addItems(item, *child);
}

// Finds the node by the key stored in the item; null for no item or a key the picker does not
// hold.
MapNode *PagePickerDialog::nodeOf(const QTreeWidgetItem *item) const
{
    return item != nullptr ? m_picker.Find(item->data(0, KeyRole).toString()) : nullptr;
}

void PagePickerDialog::nodeClicked(QTreeWidgetItem *item)
{
    // The current item can be null, and then the picker keeps its last selection.
    if (MapNode *node = nodeOf(item)) {
        m_picker.NodeClick(*node);
        m_ok->setEnabled(m_picker.OkEnabled());
    }
}

void PagePickerDialog::nodeDoubleClicked(QTreeWidgetItem *item)
{
    const MapNode *node = nodeOf(item);
    // A double click on a level or on the "Menu" root leaves the window open.
    if (node != nullptr && PagePicker::CanChoose(*node)) {
        m_picker.NodeClick(*nodeOf(item));
        confirm();
    }
}

void PagePickerDialog::folderChanged(QTreeWidgetItem *item, PagePicker::Folder folder)
{
    if (MapNode *node = nodeOf(item)) {
        PagePicker::SetExpanded(*node, folder);
        item->setIcon(0, MapPictures::NodeIcon(node->Image()));
    }
}

void PagePickerDialog::confirm()
{
    if (!m_picker.OkEnabled())
        return;
    // The text is fixed here, while SelectedKey goes on reading the picker's live selection. Both
    // are complete before accept ends the modal loop and Choose reads them.
    m_pathText = m_picker.SelectedPathText();
    m_tag = QStringLiteral("1");
    accept();
}

void PagePickerDialog::reject()
{
    m_tag = QStringLiteral("2");
    QDialog::reject();
}

void PagePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Lets the arrow keys move through the tree as soon as the window opens.
    m_tree->setFocus();
}
