/*
 * Shows the models of the site's menu type in a tree, with a preview and a row of colour swatches,
 * and writes the chosen model and variant into the site. ReadModels fills both trees and has to
 * come before LoadSite, which otherwise does nothing. To show an entry, showEntry fills the
 * swatches from its folder, then brings up a folder caption or, through ShowModelPreview, a
 * picture. The swatch tags and m_modelColorIndex carry the chosen variant from there to
 * StorePanel. While code moves the selection m_selecting is set, which keeps the tree's signal
 * from running NodeClick.
 */
#include "StyleModelPanel.h"

#include "ColorValues.h"
#include "ControlColors.h"
#include "ErrorLog.h"
#include "ListPictures.h"
#include "ModelFolders.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "ResourcePictures.h"
#include "Site.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"
#include "WrappedLabel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int ModelListUnreadableText = 1;
constexpr int ModelChoiceNeededText = 1003;
constexpr int NoPreviewText = 3001;
constexpr int FolderSelectedText = 3002;
constexpr int ModelReplacedText = 2043;
constexpr int VariantReplacedText = 2044;
constexpr int ImageRole = Qt::UserRole;
constexpr int PathSeparator = '\\';
const QRect listLabelTwips(0, 780, 3945, 240);
const QRect treeTwips(0, 1020, 3945, 4935);
const QRect previewFrameTwips(4320, 900, 4800, 4095);
const QRect swatchFrameTwips(4320, 5160, 4800, 795);
const QRect previewTwips(4410, 1200, 4620, 3675);
const QRect folderPictureTwips(4560, 1440, 480, 480);
const QRect styleDirTwips(5160, 1440, 3840, 480);
const QRect styleInfoTwips(4560, 2100, 4440, 960);
// Swatches are 915 wide and start 1140 apart, which leaves a gap of 225; the mark takes 45 of it
// on either side and stays clear of the neighbours. If SwatchCount grew, places not listed here
// would be 0.
constexpr std::array<int, ModelFolders::SwatchCount> swatchLefts{4440, 5580, 6720, 7860};
constexpr int SwatchTop = 5460;
const QSize swatchSize(915, 315);
// The mark stands 45 twips around the chosen swatch.
constexpr int MarkMargin = 45;
constexpr Colour MarkColor = 0x000000FF;
constexpr int MarkPenWidth = 2; // pixels
const QSize iconSize = ListPictures::IconSize;
constexpr int FolderPictureSize = 32;

// ------------------------------------------------- the entries' pictures

QPixmap blankIcon()
{
    QPixmap picture(iconSize);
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
    // Built on the first call, not at program start, because a pixmap needs the running GUI
    // application. An image's number is its index here, so the order must follow the values of
    // EntryImage.
    static const std::array<QIcon, 4> icons{QIcon(customIcon()), QIcon(ListPictures::Folder(ListPictures::FolderLook::Closed)),
                                            QIcon(ListPictures::Folder(ListPictures::FolderLook::Open)),
                                            QIcon(modelIcon())};
    return icons.at(static_cast<int>(image));
}

// Sets role and icon together, so that ImageOf and the picture on screen agree.
void setImage(QTreeWidgetItem &entry, StyleModelPanel::EntryImage image)
{
    entry.setData(0, ImageRole, static_cast<int>(image));
    entry.setIcon(0, iconOf(image));
}

StyleModelPanel::EntryImage imageOfKind(ModelNode::Kind kind)
{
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
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        entries.append(*it);
    return entries;
}

// Menu types other than 1 stand for the vertical tree, the same rule as ModelList::OfMenuType, so
// an unexpected value still gives a valid index.
int treeIndexOf(int menuType)
{
    return menuType == 1 ? 1 : 0;
}

bool isFolder(const QTreeWidgetItem &entry)
{
    const StyleModelPanel::EntryImage image = StyleModelPanel::ImageOf(entry);
    return image == StyleModelPanel::EntryImage::FolderClose || image == StyleModelPanel::EntryImage::FolderOpen;
}

// The red frame around the chosen colour variant [shpModelColorSel].
class SwatchMark : public QWidget
{
public:
    explicit SwatchMark(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(ToQColor(MarkColor), MarkPenWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the rectangle's outline, so at the widget's edge half of it would
        // be clipped. Moved in by 1, a mark 70 pixels wide has its strokes at 0 to 2 and 68 to 70.
        const int half = MarkPenWidth / 2;
        painter.drawRect(rect().adjusted(half, half, -half, -half));
    }
};

QLabel *hiddenLabel(QWidget *parent, const QString &name, const QRect &twips)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(TwipsToPixels(twips));
    label->hide();
    return label;
}

} // namespace

StyleModelPanel::StyleModelPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::StyleModel, wizard, parent)
{
    auto *listLabel = new QLabel(QStringLiteral("Elenco dei modelli disponibili"), this);
    place(*listLabel, listLabelTwips);
    // Tree 0 holds the vertical models, tree 1 the horizontal ones. They share one place and start
    // hidden; EnterPanel shows the one that fits the site.
    for (int index = 0; index < 2; ++index) {
        auto *models = new QTreeWidget(this);
        models->setObjectName(QStringLiteral("tvwSiteStyle%1").arg(index));
        models->setHeaderHidden(true);
        models->setColumnCount(1);
        models->setIconSize(iconSize);
        models->setRootIsDecorated(true);
        place(*models, treeTwips);
        models->hide();
        // Only a folder changes its picture. The custom model can have entries below it too, from
        // models listed before the first folder, and keeps its own image when it opens.
        connect(models, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *entry) {
            if (ImageOf(*entry) == EntryImage::FolderClose)
                setImage(*entry, EntryImage::FolderOpen);
        });
        connect(models, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *entry) {
            if (ImageOf(*entry) == EntryImage::FolderOpen)
                setImage(*entry, EntryImage::FolderClose);
        });
        // The signal also comes when code selects an entry or clears a tree. Without the test,
        // refilling the trees would run NodeClick and report a change the user did not make.
        connect(models, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
            if (!m_selecting)
                NodeClick(current);
        });
        connect(models, &QTreeWidget::itemDoubleClicked, this, [this, models](QTreeWidgetItem *entry) {
            // A folder opens or closes, even one without models; a model is
            // chosen as with Next.
            if (entry != nullptr && entry == models->currentItem() && !isFolder(*entry))
                this->wizard().Panels_GoNext();
        });
        m_trees[index] = models;
    }

    m_preview = hiddenLabel(this, QStringLiteral("imgSiteStyle"), previewTwips);
    m_preview->setScaledContents(true);
    // Lies in the same place as the picture label and, created later, on top of it:
    // ShowModelPreview shows that label even when it is empty.
    m_noPreview = hiddenLabel(this, QStringLiteral("lblNoPreview"), previewTwips);
    m_noPreview->setAlignment(Qt::AlignCenter);
    m_noPreview->setWordWrap(true);
    m_folderPicture = hiddenLabel(this, QStringLiteral("imgDir"), folderPictureTwips);
    m_folderPicture->setPixmap(ListPictures::Folder(ListPictures::FolderLook::Closed, FolderPictureSize));
    m_styleDir = hiddenLabel(this, QStringLiteral("lblStyleDir"), styleDirTwips);
    m_styleDir->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_styleDir->setWordWrap(true);
    QFont bold = m_styleDir->font();
    bold.setBold(true);
    m_styleDir->setFont(bold);
    m_styleInfo = new WrappedLabel(QStringLiteral("Fai doppio clic sulla cartella per visualizzarne il contenuto. "
                                                  "Seleziona quindi lo stile del sito che preferisci."),
                                   this);
    m_styleInfo->setObjectName(QStringLiteral("lblStyleInfo"));
    m_styleInfo->setGeometry(TwipsToPixels(styleInfoTwips));
    m_styleInfo->hide();

    // Created before the swatches and so stacked below them: only the border around a swatch is
    // seen.
    m_swatchMark = new SwatchMark(this);
    m_swatchMark->setObjectName(QStringLiteral("shpModelColorSel"));
    m_swatchMark->hide();
    for (int index = 0; index < ModelFolders::SwatchCount; ++index) {
        auto *swatch = hiddenLabel(this, QStringLiteral("lblModelColor%1").arg(index),
                                   QRect(QPoint(swatchLefts[index], SwatchTop), swatchSize));
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setCursor(LoadResPic(QStringLiteral("CUR_Hand")).cursor());
        swatch->installEventFilter(this);
        m_swatches[index] = swatch;
    }
}

QTreeWidget &StyleModelPanel::tree(int menuType) const
{
    return *m_trees.at(treeIndexOf(menuType));
}

QTreeWidget &StyleModelPanel::shownTree() const
{
    const Site *site = wizard().site();
    return tree(site ? site->MenuType() : 0);
}

// Builds the same text as ModelTree::FullPath, for example "Classici\Blu" for the entry "Blu" in
// the folder "Classici". The two must agree, because the site's model path is compared with this
// one and stored from it.
QString StyleModelPanel::FullPath(const QTreeWidgetItem &entry)
{
    if (entry.parent() == nullptr)
        return entry.text(0);
    return FullPath(*entry.parent()) + QChar(PathSeparator) + entry.text(0);
}

StyleModelPanel::EntryImage StyleModelPanel::ImageOf(const QTreeWidgetItem &entry)
{
    return static_cast<EntryImage>(entry.data(0, ImageRole).toInt());
}

// ---------------------------------------------------------------- reading

bool StyleModelPanel::ReadModels()
{
    const QString path = ModelList::DefaultPath();
    ModelListReading reading = ModelList::Read(path);
    if (!reading.list) {
        Prompter::current().inform(FileMessage(path, GetResText(ModelListUnreadableText)),
                                   Prompter::Icon::Critical);
        WriteLog(QStringLiteral("ReadModels:") + reading.lastItem, reading.error);
        return false;
    }
    // Reached only after a complete read; after a failed one the models and trees keep what they
    // held.
    m_models = std::move(reading.list);
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    fillTree(tree(1), m_models->horizontal(), m_items[1]);
    fillTree(tree(0), m_models->vertical(), m_items[0]);
    return true;
}

// Keeps items in step with the ModelTree: the entry for position n is items[n]. Parents are looked
// up in it while it grows, which works because a parent precedes its children, and LoadSite uses
// it to get from a position to the entry. The tree owns the entries and clear() deletes them, so
// the old pointers are dropped at once.
void StyleModelPanel::fillTree(QTreeWidget &models, const ModelTree &entries, QList<QTreeWidgetItem *> &items)
{
    models.clear();
    items.clear();
    for (const ModelNode &node : entries.nodes()) {
        auto *item = node.parent < 0 ? new QTreeWidgetItem(&models) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.text);
        setImage(*item, imageOfKind(node.kind));
        items.append(item);
    }
}

bool StyleModelPanel::CustomModelSelected(int menuType) const
{
    const QTreeWidgetItem *selected = tree(menuType).currentItem();
    return selected != nullptr && ImageOf(*selected) == EntryImage::Custom;
}

// ------------------------------------------------------------------ panel

void StyleModelPanel::DrawPanelFrames()
{
    DrawFrame(*this, swatchFrameTwips, QStringLiteral("Varianti di colore"));
    DrawFrame(*this, previewFrameTwips, QStringLiteral("Anteprima"));
}

void StyleModelPanel::select(QTreeWidget &models, QTreeWidgetItem *entry)
{
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    models.setCurrentItem(entry);
    // The site's model is in sight, its folder open.
    if (entry != nullptr)
        models.scrollToItem(entry);
}

// Leaves a selection that already matches alone. Otherwise the path is searched by exact
// comparison, and when no entry has it the present selection stays.
void StyleModelPanel::selectSiteModel(QTreeWidget &models, const QString &modelPath)
{
    const QTreeWidgetItem *selected = models.currentItem();
    if (selected != nullptr && FullPath(*selected) == modelPath)
        return;
    for (QTreeWidgetItem *entry : entriesOf(models)) {
        if (FullPath(*entry) == modelPath) {
            select(models, entry);
            return;
        }
    }
    // A tree with nothing selected starts on its first entry.
    if (models.currentItem() == nullptr && models.topLevelItemCount() > 0)
        select(models, models.topLevelItem(0));
}

void StyleModelPanel::EnterPanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return;
    for (QTreeWidget *each : m_trees)
        each->hide();
    QTreeWidget &models = tree(site->MenuType());
    models.show();
    models.setFocus();
    selectSiteModel(models, site->ModelPath());
    const QTreeWidgetItem *selected = models.currentItem();
    // Calls showEntry and not NodeClick, since entering the panel is no change. It also fills the
    // swatch tags that SwatchTag(0) and showSiteVariant read below, so it has to come first.
    showEntry(selected);
    if (selected == nullptr || ImageOf(*selected) == EntryImage::Custom || isFolder(*selected))
        return;
    // A blank variant becomes the model's first one. For a model without variants it stays blank
    // and matches the empty tag of swatch 0, so the model's own picture is shown.
    if (site->ModelColor().isEmpty())
        site->setModelColor(SwatchTag(0));
    showSiteVariant(site->ModelColor());
}

// When no swatch carries the variant, the preview chosen by showEntry remains. A blank value
// matches the first empty tag, which is swatch 0 only for a model without variants; callers
// therefore settle a blank beforehand.
void StyleModelPanel::showSiteVariant(const QString &modelColor)
{
    for (int index = 0; index < ModelFolders::SwatchCount; ++index) {
        if (SwatchTag(index) == modelColor) {
            ShowModelPreview(index);
            return;
        }
    }
}

// ------------------------------------------------------- entries, swatches

QString StyleModelPanel::modelFolderOf(const QTreeWidgetItem &entry) const
{
    const Site *site = wizard().site();
    return ModelFolders::ModelFolder(site ? site->GetModelsFolder() : QString(), FullPath(entry));
}

void StyleModelPanel::NodeClick(const QTreeWidgetItem *entry)
{
    showEntry(entry);
    // Browsing counts as a change, as choosing does.
    wizard().SetModified(true);
}

void StyleModelPanel::showEntry(const QTreeWidgetItem *entry)
{
    m_swatchMark->hide();
    if (entry == nullptr || wizard().site() == nullptr) {
        fillSwatches(QString());
        for (QWidget *each : {static_cast<QWidget *>(m_preview), static_cast<QWidget *>(m_noPreview),
                              static_cast<QWidget *>(m_folderPicture), static_cast<QWidget *>(m_styleInfo),
                              static_cast<QWidget *>(m_styleDir)})
            each->hide();
        return;
    }
    // Has to precede ShowModelPreview, which reads the tags set here to find the picture and to
    // decide on the mark.
    fillSwatches(modelFolderOf(*entry));
    // The swatch position is kept from model to model: with index 2 chosen, a model with three
    // variants opens on its third, one with two on its first. isVisibleTo disregards whether the
    // panel itself is on screen, so the answer also holds while it is hidden. For the custom
    // model, -1 means no swatch: the picture directly in its folder.
    if (ImageOf(*entry) == EntryImage::Custom)
        ShowModelPreview(-1);
    else if (isFolder(*entry))
        showFolderCaption(entry);
    else
        ShowModelPreview(m_swatches.at(m_modelColorIndex)->isVisibleTo(this) ? m_modelColorIndex : 0);
}

void StyleModelPanel::showFolderCaption(const QTreeWidgetItem *folder)
{
    m_preview->hide();
    m_noPreview->hide();
    m_styleDir->setText(GetResText(FolderSelectedText) + QLatin1Char(' ') + FullPath(*folder).toUpper());
    m_folderPicture->show();
    m_styleInfo->show();
    m_styleDir->show();
    m_previewPicture.clear();
}

void StyleModelPanel::fillSwatches(const QString &modelFolder)
{
    const QStringList variants = modelFolder.isEmpty() ? QStringList() : ModelFolders::Swatches(modelFolder);
    for (int index = 0; index < ModelFolders::SwatchCount; ++index) {
        QLabel &shown = *m_swatches.at(index);
        if (index >= variants.size()) {
            // A swatch without a variant loses its tag as well as its label. StorePanel writes the
            // tag at m_modelColorIndex into the site, and a leftover would give it another model's
            // variant.
            m_swatchTags.at(index).clear();
            shown.setToolTip(QString());
            shown.hide();
            continue;
        }
        const QString &variant = variants.at(index);
        m_swatchTags.at(index) = variant;
        QPalette face = shown.palette();
        // The label fills its background with the Window role, so this colours its face; the
        // folder name itself is the colour.
        face.setColor(QPalette::Window, ControlColor(HTMLToColor(variant)));
        shown.setPalette(face);
        shown.setToolTip(variant);
        shown.show();
    }
}

QString StyleModelPanel::SwatchTag(int index) const
{
    // An index outside the row gives an empty tag, which PreviewPicture takes as the model itself;
    // ShowModelPreview(-1) relies on this.
    return index >= 0 && index < ModelFolders::SwatchCount ? m_swatchTags.at(index) : QString();
}

void StyleModelPanel::ShowModelPreview(int index)
{
    // The model is the current entry of the shown tree, so the selection must be made and its
    // swatches filled before the call.
    const QTreeWidgetItem *selected = shownTree().currentItem();
    if (selected == nullptr || wizard().site() == nullptr)
        return;
    const QString modelFolder = modelFolderOf(*selected);
    const QString picture = ModelFolders::PreviewPicture(modelFolder, SwatchTag(index));
    // Swatch 1 at (5580, 5460), 915 by 315, gets a mark at (5535, 5415), 1005 by 405. A model
    // without variants comes with index 0 and an empty tag: the index is kept but no mark shown.
    // With -1 the earlier index remains.
    if (index >= 0 && index < ModelFolders::SwatchCount) {
        const QRect swatchPlace(QPoint(swatchLefts[index], SwatchTop), swatchSize);
        m_swatchMark->setGeometry(
            TwipsToPixels(swatchPlace.adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin)));
        m_swatchMark->setVisible(!SwatchTag(index).isEmpty());
        m_modelColorIndex = index;
    }
    m_folderPicture->hide();
    m_styleInfo->hide();
    m_styleDir->hide();
    // A missing file and one that Qt cannot decode both end as a null pixmap, and the text appears
    // instead.
    const QPixmap loaded = QFileInfo(picture).isFile() ? QPixmap(picture) : QPixmap();
    if (loaded.isNull()) {
        m_noPreview->setText(GetResText(NoPreviewText));
        m_noPreview->show();
        m_preview->clear();
        m_previewPicture.clear();
    } else {
        m_noPreview->hide();
        m_preview->setPixmap(loaded);
        m_previewPicture = picture;
    }
    m_preview->show();
}

void StyleModelPanel::swatchClick(int index)
{
    ShowModelPreview(index);
    wizard().SetModified(true);
}

bool StyleModelPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The choice falls on release of the left button while still over the swatch, so a press can
    // be taken back by dragging off. The position is relative to the watched label, hence the test
    // against its own rect. Other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int index = 0; index < ModelFolders::SwatchCount; ++index) {
            QLabel *swatch = m_swatches.at(index);
            if (watched == swatch && mouse->button() == Qt::LeftButton
                && swatch->rect().contains(mouse->position().toPoint())) {
                swatchClick(index);
                return true;
            }
        }
    }
    return PanelWidget::eventFilter(watched, event);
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
    // Opened last to first, so the entries in a folder come before the folder itself; itemExpanded
    // then changes a folder's picture.
    const QList<QTreeWidgetItem *> entries = entriesOf(models);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        (*it)->setExpanded(true);
    if (models.topLevelItemCount() > 0)
        models.scrollToItem(models.topLevelItem(0));
}

void StyleModelPanel::collapseAll(QTreeWidget &models)
{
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
    // On a model the command acts on the entry above it, on an entry with children on that entry
    // itself. A root entry without children has no parent, and nothing happens.
    QTreeWidgetItem *folder = selected->childCount() > 0 ? selected : selected->parent();
    if (folder != nullptr)
        folder->setExpanded(!folder->isExpanded());
}

// ------------------------------------------------------- the site's model

void StyleModelPanel::LoadSite(Site &site)
{
    if (!m_models)
        return;
    const int siteTree = treeIndexOf(site.MenuType());
    ModelFolders::SiteModel settled;
    // Both trees get a selection, so a later change of menu type finds one ready. Settle checks
    // the site's own tree against the disk as well; EntryFor matches the other by its entries
    // alone.
    for (int index = 0; index < 2; ++index) {
        const ModelTree &models = index == 1 ? m_models->horizontal() : m_models->vertical();
        int position;
        if (index == siteTree) {
            settled = ModelFolders::Settle(models, site.GetModelsFolder(), site.ModelPath(), site.ModelColor());
            position = settled.position;
        } else {
            position = ModelFolders::EntryFor(models, site.ModelPath());
        }
        select(*m_trees.at(index), position >= 0 ? m_items.at(index).at(position) : nullptr);
    }
    // Written after the loop, because both trees are searched for the path the project came with.
    // For a vertical site tree 0 is settled first, and a replacement stored at once would be what
    // tree 1 looked for.
    site.setModelPath(settled.modelPath);
    site.setModelColor(settled.modelColor);
    // select kept the signal quiet, so the entry is shown here. This call and showSiteVariant use
    // the wizard's site, not the parameter, so the wizard must already hold this site.
    // showSiteVariant comes second because showEntry starts from the swatch position used before.
    NodeClick(m_trees.at(siteTree)->currentItem());
    showSiteVariant(site.ModelColor());
    site.LoadModelSettings();
    // Said last, with the replacement already on show. Settle sets at most one of the two flags,
    // so the first test hides no second message.
    if (settled.modelReplaced)
        Prompter::current().warn(GetResText(ModelReplacedText));
    else if (settled.colorReplaced)
        Prompter::current().warn(GetResText(VariantReplacedText));
}

bool StyleModelPanel::StorePanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return true;
    QTreeWidget &models = shownTree();
    const QTreeWidgetItem *selected = models.currentItem();
    // Refused before anything is written, so the site keeps its model and variant; false reports
    // that the panel was not stored.
    if (selected == nullptr || isFolder(*selected)) {
        Prompter::current().warn(GetResText(ModelChoiceNeededText));
        models.setFocus();
        return false;
    }
    // For a model without variants the tag is empty, which clears a variant left from the model
    // before.
    site->setModelColor(SwatchTag(m_modelColorIndex));
    const QString modelPath = FullPath(*selected);
    // Only a different model reloads the settings and asks for a rebuild. The path is set before
    // the settings are loaded, the order LoadSite keeps too.
    if (modelPath != site->ModelPath()) {
        site->setModelPath(modelPath);
        site->LoadModelSettings();
        site->setReBuild(true);
    }
    return true;
}
