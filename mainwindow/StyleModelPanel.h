#pragma once

#include "ModelList.h"
#include "PanelWidget.h"

#include <QList>
#include <array>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

// Panel 4: the site's graphic model, chosen from a tree of folders and
// models, one tree per menu type, each beginning with the custom model.  The
// trees are read once, while the main form loads, from the models list.
//
// Not built yet: the colour swatches and the preview [ShowModelPreview,
// SwatchTag], the node click and double click, filling from a project
// [LoadSite] and the store [StorePanel], as each one says.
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
    // Shows the tree of the site's menu type with the site's model selected.
    void EnterPanel() override;
    void RunKeyCommand(PanelKeyCommand command) override;

    // The model, the colour variant and the model settings from the site;
    // each tree selects the site's model (or its first model).
    void LoadSite(Site &site) override;
    // The model choice (text 1003 for a folder) into the site.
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

private:
    void fillTree(QTreeWidget &tree, const ModelTree &models);
    void selectSiteModel(QTreeWidget &tree, const QString &modelPath);
    void expandAll(QTreeWidget &tree);
    void collapseAll(QTreeWidget &tree);
    void toggleFolder(QTreeWidget &tree);
    QTreeWidget &shownTree() const;

    std::array<QTreeWidget *, 2> m_trees{};
};
