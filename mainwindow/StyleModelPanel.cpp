/*
 * Offers the site's models in two trees, one per menu type, and shows the one that fits the
 * current site. ReadModels fills both trees; EnterPanel later reveals one and selects the entry
 * whose path equals the site's ModelPath. Each entry carries its image number as item data beside
 * its icon, and later code tells the custom model, folders and models apart by that number. The
 * key commands work on the tree of the site's menu type.
 */
#include "StyleModelPanel.h"

#include "ErrorLog.h"
#include "ListPictures.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int ModelListUnreadableText = 1;
// An icon cannot be read back as a kind, so each entry keeps its EntryImage here as an int.
constexpr int ImageRole = Qt::UserRole;
// Joins the texts in FullPath; it must match the separator in the site's ModelPath, or no entry
// would be found.
constexpr int PathSeparator = '\\';
// The label ends where the tree begins (780 + 240 = 1020), and the tree and the swatch frame share
// a bottom edge: 1020 + 4935 = 5160 + 795 = 5955. Move them together.
const QRect listLabelTwips(0, 780, 3945, 240);
const QRect treeTwips(0, 1020, 3945, 4935);
const QRect previewFrameTwips(4320, 900, 4800, 4095);
const QRect swatchFrameTwips(4320, 5160, 4800, 795);
const QSize iconSize = ListPictures::IconSize;

// ------------------------------------------------- the entries' pictures

QPixmap blankIcon()
{
    QPixmap picture(iconSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted on it.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap customIcon()
{
    QPixmap picture = blankIcon();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x8A, 0x6A, 0x3A));
    painter.setBrush(QColor(0xF4, 0xE2, 0xC0));
    QPainterPath palette;
    palette.addEllipse(QRectF(1, 2, 14, 12));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(9.5, 8.5, 3.5, 3.5));
    // Subtracting the thumb hole leaves it transparent, so the row's own background shows through.
    painter.drawPath(palette.subtracted(thumb));
    painter.setPen(Qt::NoPen);
    const std::array<QColor, 3> dabs{QColor(0xD9, 0x44, 0x3A), QColor(0x2F, 0x6C, 0xB5), QColor(0x3A, 0x9A, 0x4F)};
    const std::array<QPointF, 3> places{QPointF(5, 6), QPointF(8.5, 5), QPointF(4.8, 10)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(dabs[i]);
        painter.drawEllipse(places[i], 1.6, 1.6);
    }
    return picture;
}

// A small page with a banner, a side column and three text lines. The white sheet is painted first
// because later shapes cover earlier ones.
QPixmap modelIcon()
{
    QPixmap picture = blankIcon();
    QPainter painter(&picture);
    painter.setPen(QColor(0x7A, 0x86, 0x96));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 1.5, 11, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2F, 0x6C, 0xB5));
    painter.drawRect(QRectF(3, 2, 10, 3));
    painter.setBrush(QColor(0xB8, 0xC6, 0xD8));
    painter.drawRect(QRectF(3, 6, 3, 8));
    painter.setBrush(QColor(0xDD, 0xE3, 0xEA));
    painter.drawRect(QRectF(7, 7, 5, 1));
    painter.drawRect(QRectF(7, 9, 5, 1));
    painter.drawRect(QRectF(7, 11, 4, 1));
    return picture;
}

QIcon iconOf(StyleModelPanel::EntryImage image)
{
    // The order must follow EntryImage, whose value is the index: FolderOpen is 2 and takes the
    // third icon. The icons are made at the first call, since pixmaps need the running
    // application.
    static const std::array<QIcon, 4> icons{QIcon(customIcon()), QIcon(ListPictures::Folder(ListPictures::FolderLook::Closed)),
                                            QIcon(ListPictures::Folder(ListPictures::FolderLook::Open)),
                                            QIcon(modelIcon())};
    return icons.at(static_cast<int>(image));
}

// Writes number and icon together; changing the icon alone would leave ImageOf answering with the
// old image.
void setImage(QTreeWidgetItem &entry, StyleModelPanel::EntryImage image)
{
    entry.setData(0, ImageRole, static_cast<int>(image));
    entry.setIcon(0, iconOf(image));
}

StyleModelPanel::EntryImage imageOfKind(ModelNode::Kind kind)
{
    // Folders start with the closed picture because new tree entries start collapsed; the handlers
    // connected in the constructor swap it afterwards.
    switch (kind) {
    case ModelNode::Kind::Custom: return StyleModelPanel::EntryImage::Custom;
    case ModelNode::Kind::Folder: return StyleModelPanel::EntryImage::FolderClose;
    case ModelNode::Kind::Model: break;
    }
    return StyleModelPanel::EntryImage::Model;
}

// Every entry of the tree, in tree order.
QList<QTreeWidgetItem *> entriesOf(QTreeWidget &tree)
{
    QList<QTreeWidgetItem *> entries;
    // The iterator also visits entries inside collapsed folders, and a parent always comes before
    // its children.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        entries.append(*it);
    return entries;
}

int treeIndexOf(int menuType)
{
    // Any value but 1 gives tree 0, so the index stays within the two trees.
    return menuType == 1 ? 1 : 0;
}

} // namespace

StyleModelPanel::StyleModelPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::StyleModel, wizard, parent)
{
    auto *listLabel = new QLabel(QStringLiteral("Elenco dei modelli disponibili"), this);
    place(*listLabel, listLabelTwips);
    for (int index = 0; index < 2; ++index) {
        auto *models = new QTreeWidget(this);
        models->setObjectName(QStringLiteral("tvwSiteStyle%1").arg(index));
        models->setHeaderHidden(true);
        models->setColumnCount(1);
        models->setIconSize(iconSize);
        models->setRootIsDecorated(true);
        place(*models, treeTwips);
        models->hide();
        connect(models, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *entry) {
            // Only an entry showing the closed folder changes, so a custom or model entry keeps
            // its picture.
            if (ImageOf(*entry) == EntryImage::FolderClose)
                setImage(*entry, EntryImage::FolderOpen);
        });
        connect(models, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *entry) {
            if (ImageOf(*entry) == EntryImage::FolderOpen)
                setImage(*entry, EntryImage::FolderClose);
        });
        m_trees[index] = models;
    }
}

QTreeWidget &StyleModelPanel::tree(int menuType) const
{
    return *m_trees.at(treeIndexOf(menuType));
}

QTreeWidget &StyleModelPanel::shownTree() const
{
    const Site *site = wizard().site();
    // Without a site the keys act on the tree of menu type 0.
    return tree(site ? site->MenuType() : 0);
}

// Climbs to the top-level entry and joins the texts on the way back: "C" in "B" in "A" gives
// "A\B\C".
QString StyleModelPanel::FullPath(const QTreeWidgetItem &entry)
{
    if (entry.parent() == nullptr)
        return entry.text(0);
    return FullPath(*entry.parent()) + QChar(PathSeparator) + entry.text(0);
}

StyleModelPanel::EntryImage StyleModelPanel::ImageOf(const QTreeWidgetItem &entry)
{
    // An entry without stored data reads as 0, which is Custom, so every new entry has to go
    // through setImage.
    return static_cast<EntryImage>(entry.data(0, ImageRole).toInt());
}

// ---------------------------------------------------------------- reading

bool StyleModelPanel::ReadModels()
{
    const QString path = ModelList::DefaultPath();
    const ModelListReading reading = ModelList::Read(path);
    // Both trees are touched only after this check, so a failed reading leaves their entries as
    // they were.
    if (!reading.list) {
        Prompter::current().inform(path + QStringLiteral("\r\r") + GetResText(ModelListUnreadableText),
                                   Prompter::Icon::Critical);
        WriteLog(QStringLiteral("ReadModels:") + reading.lastItem, reading.error);
        return false;
    }
    fillTree(tree(1), reading.list->horizontal());
    fillTree(tree(0), reading.list->vertical());
    return true;
}

void StyleModelPanel::fillTree(QTreeWidget &models, const ModelTree &entries)
{
    // Deletes the old entries, so pointers to them must not be kept across a new reading.
    models.clear();
    QList<QTreeWidgetItem *> items;
    for (const ModelNode &node : entries.nodes()) {
        // The parent is an index into the nodes already handled, so a folder must precede its
        // contents. Parents -1, 0, 0, -1 give a top-level entry with two children, then another
        // top-level entry.
        auto *item = node.parent < 0 ? new QTreeWidgetItem(&models) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.text);
        setImage(*item, imageOfKind(node.kind));
        items.append(item);
    }
}

bool StyleModelPanel::CustomModelSelected(int menuType) const
{
    const QTreeWidgetItem *selected = tree(menuType).currentItem();
    // With nothing selected the answer is false.
    return selected != nullptr && ImageOf(*selected) == EntryImage::Custom;
}

// ------------------------------------------------------------------ panel

void StyleModelPanel::DrawPanelFrames()
{
    DrawFrame(*this, swatchFrameTwips, QStringLiteral("Varianti di colore"));
    DrawFrame(*this, previewFrameTwips, QStringLiteral("Anteprima"));
}

void StyleModelPanel::selectSiteModel(QTreeWidget &models, const QString &modelPath)
{
    const QTreeWidgetItem *selected = models.currentItem();
    // Keeps the present selection when it already fits, even if another entry has the same path.
    if (selected != nullptr && FullPath(*selected) == modelPath)
        return;
    for (QTreeWidgetItem *entry : entriesOf(models)) {
        // The comparison is exact, including case, and the first match wins. Without a match an
        // existing selection stays.
        if (FullPath(*entry) == modelPath) {
            models.setCurrentItem(entry);
            return;
        }
    }
    // A tree with nothing selected starts on its first entry.
    if (models.currentItem() == nullptr && models.topLevelItemCount() > 0)
        models.setCurrentItem(models.topLevelItem(0));
}

void StyleModelPanel::EnterPanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return;
    // The menu type may differ from the last visit, so both trees are hidden before one is shown.
    for (QTreeWidget *each : m_trees)
        each->hide();
    QTreeWidget &models = tree(site->MenuType());
    models.show();
    models.setFocus();
    selectSiteModel(models, site->ModelPath());
    const QTreeWidgetItem *selected = models.currentItem();
    // The first top-level entry is recognised by its position, not its image, and gets neither a
    // colour nor a preview here.
    if (selected == nullptr || selected == models.topLevelItem(0))
        return;
    if (site->ModelColor().isEmpty())
        site->setModelColor(SwatchTag(0));
    for (int index = 0; index < 4; ++index) {
        if (SwatchTag(index) == site->ModelColor()) {
            ShowModelPreview(index);
            break;
        }
    }
}

// ------------------------------------------------------------------- keys

void StyleModelPanel::RunKeyCommand(PanelKeyCommand command)
{
    QTreeWidget &models = shownTree();
    switch (command) {
    case PanelKeyCommand::ExpandAllModels: expandAll(models); break;
    case PanelKeyCommand::CollapseAllModels: collapseAll(models); break;
    case PanelKeyCommand::ToggleModelFolder: toggleFolder(models); break;
    default: break;
    }
}

void StyleModelPanel::expandAll(QTreeWidget &models)
{
    const QList<QTreeWidgetItem *> entries = entriesOf(models);
    // Reverse tree order opens inner folders before the folders that hold them.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        (*it)->setExpanded(true);
    // Brings the view back to the top of the list.
    if (models.topLevelItemCount() > 0)
        models.scrollToItem(models.topLevelItem(0));
}

void StyleModelPanel::collapseAll(QTreeWidget &models)
{
    // Inner folders are closed too, so reopening an outer one shows them collapsed.
    for (QTreeWidgetItem *entry : entriesOf(models))
        entry->setExpanded(false);
    if (models.topLevelItemCount() > 0)
        models.scrollToItem(models.topLevelItem(0));
}

void StyleModelPanel::toggleFolder(QTreeWidget &models)
{
    QTreeWidgetItem *selected = models.currentItem();
    if (selected == nullptr)
        return;
    // On a model this toggles the folder around it. An entry without children counts the same way,
    // even an empty folder, and at top level nothing happens.
    QTreeWidgetItem *folder = selected->childCount() > 0 ? selected : selected->parent();
    if (folder != nullptr)
        folder->setExpanded(!folder->isExpanded());
}

// ------------------------------------------------------- not built yet

void StyleModelPanel::LoadSite(Site &)
{
    // Not built yet: each tree selects the site's model (else its third
    // entry); the model path and an empty colour variant are settled; the
    // node click of the site's tree; LoadModelSettings.
}

bool StyleModelPanel::StorePanel()
{
    // Not built yet: a folder is refused with text 1003; the colour variant
    // and a changed model (with its settings and a full rebuild) into the site.
    return true;
}

void StyleModelPanel::ShowModelPreview(int)
{
    // Not built yet: the preview picture "QxPrev.jpg" of the model or of the
    // variant, text 3001 without one, and the mark on the swatch.
}

QString StyleModelPanel::SwatchTag(int) const
{
    // Not built yet: the swatches filled from the "#RRGGBB" variant folders.
    return {};
}
