#pragma once

#include "ModelFolders.h"
#include "ModelList.h"
#include "PanelWidget.h"

#include <QList>
#include <array>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Panel 4: the site's graphic model, chosen from a tree of folders and
// models, one tree per menu type, each beginning with the custom model.  The
// trees are read once, while the main form loads, from the models list.  A
// model shows its preview and up to four colour variants (ModelFolders); the
// chosen model and variant go into the site when the panel is stored.
class StyleModelPanel : public PanelWidget, public ModelChoice
{
    Q_OBJECT
public:
    // The images of the entries [ilsTreeView].
    enum class EntryImage { Custom, FolderClose, FolderOpen, Model };

    StyleModelPanel(PanelWizard &wizard, QWidget *parent);

    // ModelChoice
    [[nodiscard]] bool ReadModels() override;
    bool CustomModelSelected(int menuType) const override;

    void DrawPanelFrames() override;
    // Shows the tree of the site's menu type with the site's model selected,
    // its colour variants and the preview of the site's variant.
    void EnterPanel() override;
    void RunKeyCommand(PanelKeyCommand command) override;

    // The model, the colour variant and the model settings from the site;
    // each tree selects the site's model, else its first model.  A model or
    // a variant the project names but the program does not offer is
    // replaced, and the user told (ModelFolders::Settle).
    void LoadSite(Site &site) override;
    // The model choice (text 1003 for a folder) into the site; a new model
    // loads its settings and rebuilds the site.
    bool StorePanel() override;

    // The tree of a menu type [tvwSiteStyle(menuType)].
    QTreeWidget &tree(int menuType) const;
    // The entry's full path: its folder's text, "\" and its own text.
    static QString FullPath(const QTreeWidgetItem &entry);
    static EntryImage ImageOf(const QTreeWidgetItem &entry);

    // The preview of the selected model (-1) or of a colour variant (0 to 3),
    // with its swatch marked.
    void ShowModelPreview(int index);
    // The variant folder's name that swatch index stands for; "" when the
    // swatch is hidden.
    QString SwatchTag(int index) const;
    // The swatch last chosen [ModelColorIndex].
    int ModelColorIndex() const { return m_modelColorIndex; }

    // The controls, for the tests.
    QLabel &swatch(int index) const { return *m_swatches.at(index); }
    QWidget &swatchMark() const { return *m_swatchMark; }
    QLabel &preview() const { return *m_preview; }
    QLabel &noPreview() const { return *m_noPreview; }
    QLabel &folderCaption() const { return *m_styleDir; }
    // The picture the preview shows; "" when it shows none.
    const QString &previewPicture() const { return m_previewPicture; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTree(QTreeWidget &tree, const ModelTree &models, QList<QTreeWidgetItem *> &items);
    void select(QTreeWidget &tree, QTreeWidgetItem *entry);
    void selectSiteModel(QTreeWidget &tree, const QString &modelPath);
    void expandAll(QTreeWidget &tree);
    void collapseAll(QTreeWidget &tree);
    void toggleFolder(QTreeWidget &tree);
    QTreeWidget &shownTree() const;
    QString modelFolderOf(const QTreeWidgetItem &entry) const;
    // The swatches, preview or folder caption of an entry [NodeClick but
    // for the modified flag].
    void showEntry(const QTreeWidgetItem *entry);
    void NodeClick(const QTreeWidgetItem *entry);
    void fillSwatches(const QString &modelFolder);
    void showFolderCaption(const QTreeWidgetItem *folder);
    void showSiteVariant(const QString &modelColor);
    void swatchClick(int index);

    std::array<QTreeWidget *, 2> m_trees{};
    std::array<QList<QTreeWidgetItem *>, 2> m_items;
    std::optional<ModelList> m_models;
    // The program changes the selection: no node click.
    bool m_selecting = false;

    QLabel *m_preview = nullptr;
    QLabel *m_noPreview = nullptr;
    QLabel *m_folderPicture = nullptr;
    QLabel *m_styleInfo = nullptr;
    QLabel *m_styleDir = nullptr;
    std::array<QLabel *, ModelFolders::SwatchCount> m_swatches{};
    std::array<QString, ModelFolders::SwatchCount> m_swatchTags;
    QWidget *m_swatchMark = nullptr;
    int m_modelColorIndex = 0;
    QString m_previewPicture;
};
