#pragma once

#include "RegistryStore.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The files the user opened last, most recent first, kept in the registry
// store and shown as numbered entries of a menu ("&0 /home/anna/Inbox.dbx").
//
// The list lives under HKEY_CURRENT_USER in the key
// "SOFTWARE\<Manufacturer>\<Application>\<Version>\Recent Files", one text
// value per entry named "File 0", "File 1", ... from the most recent on.  It
// is read on first use and written when the component is destroyed (and
// before a change of Manufacturer, Application or Version moves it to another
// key); nothing is read or written while Manufacturer is empty.  File names
// keep their letter case: two names that differ only in case are two files.
//
// MainMenuItem is the menu that shows the entries.  When it is a menu of a
// menu bar (the File menu) the entries follow its own items below a
// separator; when it is a submenu of its own ("Recent files") it holds the
// entries alone and is disabled while there are none.
class RecentFilesList : public QObject
{
    Q_OBJECT
public:
    explicit RecentFilesList(QObject *parent = nullptr, RegistryStore store = RegistryStore(RegistryRoot::CurrentUser));
    ~RecentFilesList() override;

    QString Application() const { return m_application; }
    void setApplication(const QString &application);
    QString Manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString &manufacturer);
    QString Version() const { return m_version; }
    void setVersion(const QString &version);
    // At most this many entries (at least 1); a smaller capacity cuts the
    // list at the next Add.
    int Capacity() const { return m_capacity; }
    void setCapacity(int capacity);
    QMenu *MainMenuItem() const { return m_mainMenuItem; }
    void setMainMenuItem(QMenu *menu);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu);

    // Puts a file first, dropping an equal entry and the oldest ones beyond
    // the capacity, and shows the list again in the menus.
    void Add(const QString &fileName);
    // The entries, most recent first; a caller may change them.
    QStringList &Files();

    // Where the list is kept.
    virtual QString RegistryKey() const;

signals:
    // An entry of MainMenuItem was chosen: index into Files().
    void OnMenuItemClick(int index);
    // An entry of PopupMenu was chosen: index into Files().
    void OnPopupMenuClick(int index);

private:
    void ensureLoaded();
    void Load();
    void Save();
    void moveToKey(QString RecentFilesList::*field, const QString &value);
    void RebuildMainMenu();
    void RebuildPopupMenu();

    RegistryStore m_store;
    QStringList m_files;
    QString m_application;
    QString m_manufacturer;
    QString m_version;
    int m_capacity = 5;
    bool m_loaded = false;
    QPointer<QMenu> m_mainMenuItem;
    QPointer<QMenu> m_popupMenu;
};
