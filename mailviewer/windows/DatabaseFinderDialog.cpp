/*
 * Shows the message databases found for the session as a tree, identities above their databases,
 * and gives back the path of the chosen one. SelectDatabase runs the search, reports its error,
 * shows the dialog and then asks SelectedDatabase for the choice. Each database row carries its
 * path, size and timestamp as item data beside the visible texts: sorting reads the last two, the
 * choice reads the path.
 */
#include "DatabaseFinderDialog.h"

#include "Prompter.h"
#include "ViewerPictures.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize DialogSize(443, 312);
constexpr int NameWidth = 200;
constexpr int SizeWidth = 75;
constexpr int TimestampWidth = 120;
// Kept apart from Qt::UserRole, which holds the sort values of columns 1 and 2.
constexpr int PathRole = Qt::UserRole + 1;

// Sizes sort as numbers.
class FinderItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // As texts, "900" would sort after "1000". Identity rows carry no size, read as 0 and so
        // tie with each other.
        if (column == 1)
            return data(1, Qt::UserRole).toLongLong() < other.data(1, Qt::UserRole).toLongLong();
        if (column == 2)
            return data(2, Qt::UserRole).toDateTime() < other.data(2, Qt::UserRole).toDateTime();
        return QTreeWidgetItem::operator<(other);
    }
};

} // namespace

DatabaseFinderDialog::DatabaseFinderDialog(const DatabaseFinder::Result &found, QWidget *parent)
    : QDialog(parent)
    , m_tree(new QTreeWidget)
    , m_load(new QPushButton(QStringLiteral("Load")))
    , m_ok(new QPushButton(QStringLiteral("OK")))
{
    setWindowTitle(QStringLiteral("Current session message databases"));
    resize(DialogSize);

    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("Identity / Folder"), QStringLiteral("Size [B]"), QStringLiteral("Timestamp")});
    m_tree->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_tree->setColumnWidth(0, NameWidth);
    m_tree->setColumnWidth(1, SizeWidth);
    m_tree->setColumnWidth(2, TimestampWidth);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->header()->setSectionsMovable(true);
    m_tree->setSortingEnabled(true);
    // Column -1 means no sorting: rows keep the order in which they are added until the user
    // clicks a header. Set before the filling, so that rows are not sorted as they arrive.
    m_tree->sortByColumn(-1, Qt::AscendingOrder);

    const QIcon identityIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon databaseIcon(ViewerPictures::listPicture(ViewerPictures::ReadMessage));
    for (const DatabaseFinder::Identity &identity : found.identities) {
        // Passing the parent to the constructor both inserts the row and gives the tree ownership
        // of it.
        auto *identityItem = new FinderItem(m_tree, {identity.name});
        identityItem->setIcon(0, identityIcon);
        identityItem->setToolTip(0, identity.path);
        for (const DatabaseFinder::Database &database : identity.databases) {
            auto *item = new FinderItem(identityItem, DatabaseFinder::RowTexts(database));
            item->setIcon(0, databaseIcon);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, PathRole, database.path);
            item->setData(1, Qt::UserRole, database.size);
            item->setData(2, Qt::UserRole, database.timestamp);
            item->setToolTip(0, database.path);
        }
    }
    // A filling that an error ended shows what it found, folded.
    if (!found.error)
        m_tree->expandAll();

    m_ok->setDefault(true);
    // Load is the button that accepts; OK, though the default, rejects and so closes the dialog
    // without a choice. SelectedDatabase relies on this difference.
    connect(m_load, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_load);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    // The tree and buttons were created without a parent; this layout makes them children of the
    // dialog, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}

// Gives an empty string when the dialog was not accepted, no row is current or the current row is
// an identity, so callers need to test for that.
QString DatabaseFinderDialog::SelectedDatabase() const
{
    if (result() != QDialog::Accepted)
        return {};
    // Several rows can be selected, but the current one alone counts. A row without a parent is an
    // identity and has no path.
    const QTreeWidgetItem *focused = m_tree->currentItem();
    if (!focused || !focused->parent())
        return {};
    return focused->data(0, PathRole).toString();
}

QString DatabaseFinderDialog::SelectDatabase(QWidget *parent, const std::function<void(const QString &)> &showError)
{
    const DatabaseFinder::Source source = DatabaseFinder::CurrentSession();
    const DatabaseFinder::Result found = DatabaseFinder::Find(source.currentUser, source.resolve);
    // An error does not end the call: it is reported first, if a handler was given, and the dialog
    // then offers whatever was found before it.
    if (found.error && showError)
        showError(*found.error);
    DatabaseFinderDialog dialog(found, parent);
    if (parent)
        dialog.move(parent->geometry().center() - dialog.rect().center());
    Prompter::current().showModal(dialog);
    return dialog.SelectedDatabase();
}
