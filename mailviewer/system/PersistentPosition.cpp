/*
 * Carries a window's placement from one run to the next through a registry tree. An event filter
 * on the owner drives it: the first show restores, each move, resize or state change refreshes a
 * cached placement, and a close writes that cache out. Saving works from the cache and not from
 * the widget, so the destructor can still save when the owner is already being torn down. The
 * names that make up the key have to be set before the window is first shown, because the restore
 * happens only once. Stored bounds pass through a fitting step, so that a changed set of screens
 * does not leave the window out of reach.
 */
#include "PersistentPosition.h"

#include "AppError.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString LeftValue = QStringLiteral("Left");
const QString TopValue = QStringLiteral("Top");
const QString WidthValue = QStringLiteral("Width");
const QString HeightValue = QStringLiteral("Height");
const QString StateValue = QStringLiteral("State");

PersistentPosition::State stateOf(Qt::WindowStates states)
{
    // Tested first because the flags can be combined: a maximised window that was then minimised
    // is kept as Minimized.
    if (states & Qt::WindowMinimized)
        return PersistentPosition::Minimized;
    // Full screen has no stored value of its own and comes back as maximised.
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return PersistentPosition::Maximized;
    return PersistentPosition::Normal;
}

// Undoes the cast to quint32 made in Save. A window at x = -8, on a screen left of the primary
// one, is stored as 4294967288 and comes back as -8.
qint32 signedValue(quint32 stored)
{
    return qint32(stored);
}

qint64 area(const QRect &rect)
{
    // One factor is widened before multiplying, since a product of two int sides can pass 32 bits.
    // An intersection that does not exist is empty and counts as 0.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// How far apart two rectangles are; 0 when they meet.
qint64 distanceSquared(const QRect &a, const QRect &b)
{
    // At most one of the two differences is positive. When the spans overlap neither is, and the
    // gap is 0; with a.left() = 2000 and b.right() = 1919 it is 81. The 64-bit operands keep
    // extreme stored coordinates from overflowing.
    const qint64 dx = qMax<qint64>(0, qMax(qint64(a.left()) - b.right(), qint64(b.left()) - a.right()));
    const qint64 dy = qMax<qint64>(0, qMax(qint64(a.top()) - b.bottom(), qint64(b.top()) - a.bottom()));
    return dx * dx + dy * dy;
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

PersistentPosition::PersistentPosition(QWidget *owner, RegistryStore store)
    : QObject(owner)
    , m_owner(owner)
    , m_store(std::move(store))
{
    Q_ASSERT(owner);
    notePlacement();
    // notePlacement has just set the flag, but the placement noted here is only the starting
    // point. Without the reset, a window that never changed would still be written on destruction.
    m_changed = false;
    owner->installEventFilter(this);
    if (owner->isVisible())
        Restore();
}

PersistentPosition::~PersistentPosition()
{
    if (m_changed)
        Save();
}

QString PersistentPosition::PositionKey() const
{
    const QString product = m_product.isEmpty() ? QGuiApplication::applicationDisplayName() : m_product;
    QStringList parts{QStringLiteral("Software")};
    for (const QString &part : {m_manufacturer, product, m_version, m_subKey}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    parts.append(QStringLiteral("Position"));
    return parts.join(QLatin1Char('\\'));
}

bool PersistentPosition::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        switch (event->type()) {
        case QEvent::Show:
            // Only the first show restores; hiding and showing the window again must not pull it
            // back to the old place.
            if (!m_restored)
                Restore();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            notePlacement();
            break;
        case QEvent::Close:
            // The filter runs before the window handles the close, so the place is saved even if
            // the window then refuses to close. Later moves set m_changed again.
            notePlacement();
            Save();
            break;
        default:
            break;
        }
    }
    // The base class returns false, so the window still receives every event watched here.
    return QObject::eventFilter(watched, event);
}

QRect PersistentPosition::FitOntoScreens(const QRect &bounds, const QList<QRect> &screens)
{
    if (screens.isEmpty() || bounds.isEmpty())
        return bounds;
    // Summed over the screens, so a window that straddles two of them counts as visible on both
    // parts.
    qint64 visible = 0;
    const QRect *nearest = nullptr;
    qint64 nearestOverlap = -1;
    qint64 nearestDistance = 0;
    for (const QRect &screen : screens) {
        const qint64 overlap = area(bounds.intersected(screen));
        visible += overlap;
        const qint64 distance = distanceSquared(bounds, screen);
        // The largest overlap wins; distance decides only between screens that the bounds do not
        // touch at all.
        if (!nearest || overlap > nearestOverlap || (overlap == 0 && nearestOverlap == 0 && distance < nearestDistance)) {
            nearest = &screen;
            nearestOverlap = overlap;
            nearestDistance = distance;
        }
    }
    if (2 * visible >= area(bounds))
        return bounds;
    // Bounds of 800x600 at (1800, 100) on a 1920x1080 screen at the origin show 120x600 pixels,
    // less than half. The size fits, left is limited to 1919 + 1 - 800 = 1120, top stays 100.
    // Cutting the size first keeps the upper limit of qBound from falling below the lower one.
    const QSize size = bounds.size().boundedTo(nearest->size());
    const int left = qBound(nearest->left(), bounds.left(), nearest->right() + 1 - size.width());
    const int top = qBound(nearest->top(), bounds.top(), nearest->bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

void PersistentPosition::notePlacement()
{
    // normalGeometry holds the bounds to return to while the window is maximised or minimised; it
    // is not valid for a widget that is no window, where the current geometry stands in.
    m_normalBounds = m_owner->normalGeometry().isValid() ? m_owner->normalGeometry() : m_owner->geometry();
    m_state = stateOf(m_owner->windowState());
    m_ownerIsWindow = m_owner->isWindow();
    m_changed = true;
}

void PersistentPosition::Restore()
{
    // Set before the early return, so a component that is disabled at the first show does not
    // restore at a later one.
    m_restored = true;
    if (!m_enabled || !m_owner->isWindow())
        return;
    const RegistryTree tree = m_store.read();
    const QString key = PositionKey();
    try {
        if (tree.value(key, LeftValue)) {
            // All four numbers are read before any is used, so the window never gets half a
            // placement. If one is missing, the state is not applied either.
            const auto width = tree.readInteger(key, WidthValue);
            const auto height = tree.readInteger(key, HeightValue);
            const auto top = tree.readInteger(key, TopValue);
            const auto left = tree.readInteger(key, LeftValue);
            if (!width || !height || !top || !left)
                return;
            const QRect stored(signedValue(*left), signedValue(*top), signedValue(*width), signedValue(*height));
            // The bounds go in before the state, so that they become the place a maximised window
            // returns to.
            m_owner->setGeometry(FitOntoScreens(stored, availableScreenAreas()));
        }
        if (const auto state = tree.readInteger(key, StateValue)) {
            // Other flags, such as the active one, are carried over. A stored Normal changes
            // nothing below.
            const Qt::WindowStates others =
                m_owner->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
            if (*state == Maximized)
                m_owner->setWindowState(others | Qt::WindowMaximized);
            else if (*state == Minimized)
                m_owner->setWindowState(others | Qt::WindowMinimized);
        }
    } catch (const AppError &) {
        // A value of another type: what was applied stays, the rest is left.
    }
}

void PersistentPosition::Save()
{
    // Cleared even when nothing is written, so the destructor does not try again after a close.
    m_changed = false;
    if (!m_enabled || !m_ownerIsWindow)
        return;
    const QString key = PositionKey();
    const QRect bounds = m_normalBounds;
    const State state = m_state;
    // A store that cannot be written loses this place only.
    (void)m_store.edit([&](RegistryTree &tree) {
        tree.writeInteger(key, LeftValue, quint32(bounds.x()));
        tree.writeInteger(key, TopValue, quint32(bounds.y()));
        tree.writeInteger(key, WidthValue, quint32(bounds.width()));
        tree.writeInteger(key, HeightValue, quint32(bounds.height()));
        tree.writeInteger(key, StateValue, state);
    });
}
