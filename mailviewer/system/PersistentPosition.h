#pragma once

#include "RegistryStore.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

// Keeps a window's place: its normal bounds and whether it was maximised or
// minimised are written to the registry store when it closes (and, should
// it never close, when it is destroyed), and given back to it when it is
// next shown.  The component watches the window's events; the window needs
// nothing but to own it:
//
//   auto *position = new PersistentPosition(mainWindow);
//   position->setManufacturer(QStringLiteral("Tarsk"));
//   position->setProduct(QStringLiteral("Vudezuvoza"));
//   position->setVersion(QStringLiteral("1.x"));
//
// The place is kept under HKEY_CURRENT_USER in the key
// "Software\<Manufacturer>\<Product>\<Version>\<SubKey>\Position" (parts
// that are empty are left out; an empty Product is the application's display
// name) as the integers "Left", "Top", "Width", "Height" (the bounds of the
// window's normal placement, without its frame) and "State" (0 normal,
// 1 minimised, 2 maximised).  A key that is missing, or a value of another
// type, leaves the window where it placed itself; a key that cannot be
// written is not written, without a message.  A place that would leave less
// than half of the window on the screens there are now (one kept from a
// larger screen, or from a screen that is gone) is moved, and shrunk if it
// must, onto the nearest screen.
class PersistentPosition : public QObject
{
    Q_OBJECT
public:
    enum State : quint32 { Normal = 0, Minimized = 1, Maximized = 2 };

    // owner must be a window.  When it is already shown its place is
    // restored at once, else when it is first shown.
    explicit PersistentPosition(QWidget *owner, RegistryStore store = RegistryStore(RegistryRoot::CurrentUser));
    ~PersistentPosition() override;

    QString Manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString &manufacturer) { m_manufacturer = manufacturer; }
    QString Product() const { return m_product; }
    void setProduct(const QString &product) { m_product = product; }
    QString Version() const { return m_version; }
    void setVersion(const QString &version) { m_version = version; }
    QString SubKey() const { return m_subKey; }
    void setSubKey(const QString &subKey) { m_subKey = subKey; }
    // A disabled component neither restores nor saves.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    QString PositionKey() const;

    // bounds as they are when at least half of them lies on the screens
    // (their available areas); else moved onto the screen nearest to them,
    // and made no larger than it.  Without screens, bounds.
    static QRect FitOntoScreens(const QRect &bounds, const QList<QRect> &screens);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Restore();
    void Save();
    void notePlacement();

    QWidget *m_owner;
    RegistryStore m_store;
    QString m_manufacturer;
    QString m_product;
    QString m_version;
    QString m_subKey;
    bool m_enabled = true;
    bool m_restored = false;
    // Changed since the last save: the destructor saves what a close did not.
    bool m_changed = false;
    // The window's placement as last seen, kept here because a window that
    // is being destroyed can no longer be asked.
    QRect m_normalBounds;
    State m_state = Normal;
    bool m_ownerIsWindow = false;
};
