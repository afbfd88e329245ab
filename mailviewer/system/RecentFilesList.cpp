/*
 * Keeps a most-recent-first list of file names in memory, fills it from the registry on first use
 * and writes it back on destruction or before the key changes. Menus are only views: their entries
 * are built from the list and carry an index into it, which the click signals hand on. Attaching a
 * menu already loads the list, so the names that form the key are best set before the menus. A
 * caller that edits the list through Files() sees the menus follow only at the next rebuild.
 */
#include "RecentFilesList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {

// The separator that starts the entries in a menu of a menu bar.
constexpr int EntriesSeparatorTag = -1;

QString entryCaption(int index, const QString &fileName)
{
    // "&" in a name would be taken for an accelerator and vanish.
    QString name = fileName;
    // The index is written in hexadecimal, so the first sixteen entries each have a one-character
    // accelerator: entry 2 named "R&D.dbx" becomes "&2 R&&D.dbx", entry 10 starts with "&a". Both
    // arguments go into one arg call, so a "%1" inside a file name is not replaced.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(QString::number(index, 16), name);
}

bool isMenuOfAMenuBar(const QMenu &menu)
{
    // The menu's action is associated with whatever shows it: a QMenuBar for a top-level menu,
    // another QMenu for a submenu.
    const QList<QObject *> shownIn = menu.menuAction()->associatedObjects();
    return std::any_of(shownIn.begin(), shownIn.end(),
                       [](QObject *object) { return qobject_cast<QMenuBar *>(object) != nullptr; });
}

} // namespace

RecentFilesList::RecentFilesList(QObject *parent, RegistryStore store)
    : QObject(parent)
    , m_store(std::move(store))
{
}

RecentFilesList::~RecentFilesList()
{
    Save();
}

QString RecentFilesList::RegistryKey() const
{
    return QStringLiteral("SOFTWARE\\%1\\%2\\%3\\Recent Files").arg(m_manufacturer, m_application, m_version);
}

// Every change to a part of the key comes through here. The old list has to be saved while the
// fields still form the old key; clearing m_loaded then makes the next use read the new one.
// Entries added while the manufacturer was empty are not carried over, since Save skips them and
// Load clears the list.
void RecentFilesList::moveToKey(QString RecentFilesList::*field, const QString &value)
{
    if (this->*field == value)
        return;
    Save();
    this->*field = value;
    m_loaded = false;
}

void RecentFilesList::setApplication(const QString &application)
{
    moveToKey(&RecentFilesList::m_application, application);
}

void RecentFilesList::setManufacturer(const QString &manufacturer)
{
    moveToKey(&RecentFilesList::m_manufacturer, manufacturer);
}

void RecentFilesList::setVersion(const QString &version)
{
    moveToKey(&RecentFilesList::m_version, version);
}

void RecentFilesList::setCapacity(int capacity)
{
    // Add removes entries while the size is at least the capacity; with 0 that loop would go on to
    // take from an empty list.
    m_capacity = std::max(1, capacity);
}

void RecentFilesList::setMainMenuItem(QMenu *menu)
{
    m_mainMenuItem = menu;
    RebuildMainMenu();
}

void RecentFilesList::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    RebuildPopupMenu();
}

QStringList &RecentFilesList::Files()
{
    ensureLoaded();
    return m_files;
}

void RecentFilesList::Add(const QString &fileName)
{
    ensureLoaded();
    // Removing the equal entry first means that reopening a listed file pushes no other out. Room
    // is made before the prepend: at capacity 5, five other names are cut to four and the new one
    // makes five.
    m_files.removeAll(fileName);
    while (m_files.size() >= m_capacity)
        m_files.removeLast();
    m_files.prepend(fileName);
    RebuildPopupMenu();
    RebuildMainMenu();
}

void RecentFilesList::ensureLoaded()
{
    if (!m_loaded)
        Load();
}

void RecentFilesList::Load()
{
    m_files.clear();
    // Set even without a manufacturer, so the list then works in memory only and is not cleared on
    // each use.
    m_loaded = true;
    if (m_manufacturer.isEmpty())
        return;
    const RegistryTree tree = m_store.read();
    const QString key = RegistryKey();
    // The entries take the order in which valueNames gives the names; the numbers in the names are
    // not parsed. Values that are not text are skipped.
    for (const QString &name : tree.valueNames(key)) {
        const std::optional<RegistryValue> value = tree.value(key, name);
        if (value && value->isText())
            m_files.append(value->text);
    }
}

void RecentFilesList::Save()
{
    // A list that was never loaded is empty here, and writing it would remove the stored key.
    if (m_manufacturer.isEmpty() || !m_loaded)
        return;
    const QString key = RegistryKey();
    const QStringList files = m_files;
    // A store that cannot be written loses this list only.
    (void)m_store.edit([&](RegistryTree &tree) {
        if (files.isEmpty()) {
            tree.removeKey(key);
            return;
        }
        // Old values go first: when five entries shrink to three, "File 3" and "File 4" would
        // otherwise stay and return at the next load.
        for (const QString &name : tree.valueNames(key))
            tree.removeValue(key, name);
        for (qsizetype i = 0; i < files.size(); ++i)
            tree.writeString(key, QStringLiteral("File %1").arg(i), files.at(i));
    });
}

void RecentFilesList::RebuildMainMenu()
{
    if (!m_mainMenuItem)
        return;
    ensureLoaded();
    QMenu &menu = *m_mainMenuItem;
    if (isMenuOfAMenuBar(menu)) {
        const QList<QAction *> actions = menu.actions();
        // The tag in the data tells this separator from those among the menu's own items.
        const auto previous = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            return action->isSeparator() && action->data() == QVariant(EntriesSeparatorTag);
        });
        for (auto it = previous; it != actions.end(); ++it) {
            menu.removeAction(*it);
            // Actions that belong to another owner are only taken out of the menu, not deleted.
            if ((*it)->parent() == &menu)
                delete *it;
        }
        if (!m_files.isEmpty() && !menu.actions().isEmpty())
            menu.addSeparator()->setData(EntriesSeparatorTag);
    } else {
        menu.clear();
        menu.menuAction()->setEnabled(!m_files.isEmpty());
    }
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        QAction *entry = menu.addAction(entryCaption(int(i), m_files.at(i)));
        entry->setData(int(i));
        // The lambda keeps the index, not the name. Passing this as context ends the connection
        // with the list, as the menu may outlive it.
        connect(entry, &QAction::triggered, this, [this, i] { emit OnMenuItemClick(int(i)); });
    }
}

void RecentFilesList::RebuildPopupMenu()
{
    if (!m_popupMenu)
        return;
    ensureLoaded();
    // Unlike a menu bar's menu, the popup holds nothing but the entries, so it is emptied whole.
    m_popupMenu->clear();
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        QAction *entry = m_popupMenu->addAction(entryCaption(int(i), m_files.at(i)));
        entry->setData(int(i));
        connect(entry, &QAction::triggered, this, [this, i] { emit OnPopupMenuClick(int(i)); });
    }
}
