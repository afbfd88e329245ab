#pragma once

#include "PagePicker.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Site;

// "Elenco pagine": the modal window in which the user picks one page of the
// site from a tree that mirrors the page map.  Ok (also Enter, or a double
// click on a page) hands back the chosen page's path text and key; Annulla,
// Esc and the close box hand back nothing.  The rules are PagePicker's.
//
// Every caller uses it the same way, through Choose: the site, the key it
// holds for its current choice, and the window that owns the picker.
class PagePickerDialog : public QDialog
{
    Q_OBJECT
public:
    // What the user chose: the text that names the page and its key.
    struct Choice
    {
        QString pathText;
        QString key;

        bool operator==(const Choice &) const = default;
    };

    // Shows the picker over owner on site with the page of key selected (the
    // home page when the site has no such page) until the user closes it;
    // the choice after Ok, nothing otherwise.
    [[nodiscard]] static std::optional<Choice> Choose(QWidget *owner, const Site &site, const QString &key);

    explicit PagePickerDialog(QWidget *owner = nullptr);

    // Fills the tree and selects the node of selKey (PagePicker::Map_SetData).
    void Map_SetData(const Site &site, const QString &selKey);

    // "1" after Ok; "2" when loaded and after Annulla, Esc or closing.
    const QString &Tag() const { return m_tag; }
    // After Ok: the path text and the key of the chosen page.
    const QString &PathText() const { return m_pathText; }
    QString SelectedKey() const { return m_picker.SelectedKey(); }

    const PagePicker &picker() const { return m_picker; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTree();
    void addItems(QTreeWidgetItem *parent, const MapNode &node);
    MapNode *nodeOf(const QTreeWidgetItem *item) const;
    void nodeClicked(QTreeWidgetItem *item);
    void nodeDoubleClicked(QTreeWidgetItem *item);
    void folderChanged(QTreeWidgetItem *item, PagePicker::Folder folder);
    void confirm();

    PagePicker m_picker;
    QString m_tag = QStringLiteral("2");
    QString m_pathText;
    QLabel *m_prompt;
    QTreeWidget *m_tree;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
