// A test-only automation agent, loaded into the real program with LD_PRELOAD.
// It installs itself when the application object is made, when the
// environment names a local socket (LUMBRA_AGENT_SOCKET), and answers
// one-line JSON commands on it: the windows shown, a widget's tree, a
// widget's state, clicks, keys and text sent with QTest, a picture of a
// window.  Every command runs on the GUI thread through the event loop, so
// commands are served inside the nested loops of modal windows too; actions
// that may open such a loop (a click, a key) are answered first and done
// right after, so that the caller can go on talking while the loop runs.
// Every window that shows is noted, so that a test sees each message box the
// program raised.  The program knows nothing of the agent.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <deque>
#include <functional>

namespace {

QString textOf(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const QMessageBox *>(widget))
        return box->text();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->toPlainText();
    for (const char *name : {"text", "title", "currentText"}) {
        if (widget->metaObject()->indexOfProperty(name) >= 0) {
            const QString value = widget->property(name).toString();
            if (!value.isEmpty())
                return value;
        }
    }
    if (widget->isWindow())
        return widget->windowTitle();
    // A painted button shows its caption in a label of its own.
    const QList<QLabel *> labels = widget->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    if (labels.size() == 1 && widget->metaObject()->className() != QByteArray("QWidget"))
        return labels.first()->text();
    return {};
}

QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

QJsonObject describe(const QWidget *widget)
{
    QJsonObject out;
    out[QStringLiteral("class")] = QString::fromLatin1(widget->metaObject()->className());
    out[QStringLiteral("name")] = widget->objectName();
    const QString text = textOf(widget);
    if (!text.isEmpty())
        out[QStringLiteral("text")] = text.left(400);
    if (widget->isWindow()) {
        out[QStringLiteral("title")] = widget->windowTitle();
        // What a dialog says, whatever shows it.
        QStringList labels;
        if (qobject_cast<const QDialog *>(widget)) {
            for (const QLabel *label : widget->findChildren<QLabel *>())
                if (label->isVisibleTo(widget) && !label->text().isEmpty())
                    labels << label->text();
            out[QStringLiteral("labels")] = labels.join(QLatin1Char('\n'));
        }
    }
    out[QStringLiteral("enabled")] = widget->isEnabled();
    out[QStringLiteral("visible")] = widget->isVisible();
    const QRect r(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    out[QStringLiteral("rect")] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->isCheckable())
            out[QStringLiteral("checked")] = button->isChecked();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        if (group->isCheckable())
            out[QStringLiteral("checked")] = group->isChecked();
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        out[QStringLiteral("currentIndex")] = combo->currentIndex();
        QJsonArray items;
        for (int i = 0; i < combo->count() && i < 300; ++i)
            items.append(combo->itemText(i));
        out[QStringLiteral("items")] = items;
    }
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(widget))
        out[QStringLiteral("value")] = slider->value();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        out[QStringLiteral("value")] = spin->text();
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        out[QStringLiteral("currentIndex")] = tabs->currentIndex();
        QJsonArray items;
        for (int i = 0; i < tabs->count(); ++i)
            items.append(tabs->tabText(i));
        out[QStringLiteral("items")] = items;
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        if (view->currentIndex().isValid())
            out[QStringLiteral("currentText")] = view->currentIndex().data().toString();
    }
    if (widget->metaObject()->indexOfMethod("State()") >= 0) {
        qint32 state = 0;
        QMetaObject::invokeMethod(const_cast<QWidget *>(widget), "State", Qt::DirectConnection,
                                  Q_RETURN_ARG(qint32, state));
        out[QStringLiteral("state")] = state;
    }
    return out;
}

// Every item of a view's model, depth first, as "a/b/c" paths.
void listItems(const QAbstractItemModel *model, const QModelIndex &parent, const QString &prefix, QJsonArray &out)
{
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows && out.size() < 2000; ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(parent); ++column)
            cells << model->index(row, column, parent).data().toString();
        const QString path = prefix + cells.value(0);
        QJsonObject item;
        item[QStringLiteral("path")] = path;
        if (cells.size() > 1)
            item[QStringLiteral("cells")] = QJsonArray::fromStringList(cells);
        const QVariant check = model->index(row, 0, parent).data(Qt::CheckStateRole);
        if (check.isValid())
            item[QStringLiteral("checked")] = check.toInt();
        out.append(item);
        const QModelIndex index = model->index(row, 0, parent);
        if (model->hasChildren(index))
            listItems(model, index, path + QLatin1Char('/'), out);
    }
}

QModelIndex findItem(const QAbstractItemModel *model, const QStringList &path, int column)
{
    QModelIndex parent;
    QModelIndex found;
    for (const QString &step : path) {
        found = QModelIndex();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (plain(index.data().toString()) == plain(step)) {
                found = index;
                break;
            }
        }
        if (!found.isValid())
            return {};
        parent = found;
    }
    return column == 0 ? found : found.siblingAtColumn(column);
}

Qt::MouseButton buttonOf(const QString &name)
{
    if (name == QLatin1String("right"))
        return Qt::RightButton;
    if (name == QLatin1String("middle"))
        return Qt::MiddleButton;
    return Qt::LeftButton;
}

// Where a user's press at a place of a widget lands: on the widget on top
// there (a child, a sibling laid over it), at that widget's own position.
// QTest hands an event to the widget it is given; the screen does not.
std::pair<QWidget *, QPoint> landing(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget *hit = window->childAt(inWindow);
    if (hit == nullptr)
        hit = window;
    return {hit, hit->mapFrom(window, inWindow)};
}

void clickAt(QWidget *widget, QPoint place, Qt::MouseButton button, bool twice)
{
    const auto [landed, at] = landing(widget, place);
    widget = landed;
    QPointer<QWidget> target(widget);
    if (twice) {
        QTest::mouseClick(widget, button, Qt::NoModifier, at);
        if (target)
            QTest::mouseDClick(widget, button, Qt::NoModifier, at);
    } else {
        QTest::mousePress(widget, button, Qt::NoModifier, at);
        if (target)
            QTest::mouseRelease(widget, button, Qt::NoModifier, at);
    }
}

class Agent : public QObject
{
public:
    explicit Agent(const QString &name)
        : QObject(qApp)
    {
        QLocalServer::removeServer(name);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server.listen(name))
            qWarning("lumbra agent: cannot listen on %s", qPrintable(name));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget->isWindow() && !qobject_cast<QMenu *>(widget)
                && widget->windowType() != Qt::ToolTip) {
                QJsonObject seen = describe(widget);
                seen[QStringLiteral("modal")] = widget->isModal();
                if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                    QJsonArray buttons;
                    for (QAbstractButton *b : box->buttons())
                        buttons.append(plain(b->text()));
                    seen[QStringLiteral("buttons")] = buttons;
                    seen[QStringLiteral("messageBox")] = true;
                }
                m_seen.append(seen);
                // No window manager runs on the test's screen: the agent
                // gives a new window the keyboard as one would.
                QPointer<QWidget> shown(widget);
                QTimer::singleShot(0, this, [shown] {
                    if (shown && shown->isVisible())
                        shown->activateWindow();
                });
            }
        }
        if (event->type() == QEvent::Hide && object->isWidgetType() && static_cast<QWidget *>(object)->isWindow()) {
            // ... and gives it back to the window below once a window goes.
            QTimer::singleShot(0, this, [] {
                if (QApplication::activeWindow() != nullptr)
                    return;
                QWidget *next = QApplication::activeModalWidget();
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (next == nullptr && w->isVisible() && !qobject_cast<QMenu *>(w)
                        && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
                        next = w;
                if (next)
                    next->activateWindow();
            });
        }
        return false;
    }

private:
    void serve(QLocalSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = buffer.indexOf('\n')) >= 0) {
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            QJsonObject reply;
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            try {
                reply = run(request);
            } catch (const QString &error) {
                reply = QJsonObject{{QStringLiteral("error"), error}};
            }
            if (!reply.contains(QStringLiteral("error")))
                reply[QStringLiteral("ok")] = true;
            // Tells the test which command this answers.
            if (request.contains(QStringLiteral("id")))
                reply[QStringLiteral("id")] = request.value(QStringLiteral("id"));
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            socket->flush();
        }
    }

    static QList<QWidget *> windows()
    {
        QList<QWidget *> list;
        if (QWidget *modal = QApplication::activeModalWidget())
            list << modal;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !list.contains(w))
                list << w;
        return list;
    }

    static bool windowMatches(const QWidget *w, const QString &key)
    {
        return w->objectName() == key || plain(w->windowTitle()) == plain(key)
               || QString::fromLatin1(w->metaObject()->className()) == key;
    }

    // The widgets a selector names: window (name, title or class of a
    // window), name, class, text (whole visible text), has (part of it),
    // index (n-th match), hidden (also widgets not shown).
    static QList<QWidget *> select(const QJsonObject &s)
    {
        const QString window = s.value(QStringLiteral("window")).toString();
        const QString name = s.value(QStringLiteral("name")).toString();
        const QString cls = s.value(QStringLiteral("class")).toString();
        const QString text = s.value(QStringLiteral("text")).toString();
        const QString has = s.value(QStringLiteral("has")).toString();
        const QString within = s.value(QStringLiteral("within")).toString();
        const bool hidden = s.value(QStringLiteral("hidden")).toBool();
        QList<QWidget *> roots;
        for (QWidget *w : windows())
            if (window.isEmpty() || windowMatches(w, window))
                roots << w;
        if (!within.isEmpty()) {
            QList<QWidget *> inner;
            for (QWidget *root : roots)
                for (QWidget *w : root->findChildren<QWidget *>())
                    if (w->objectName() == within && (hidden || w->isVisible()))
                        inner << w;
            roots = inner;
        }
        QList<QWidget *> found;
        for (QWidget *root : roots) {
            QList<QWidget *> all{root};
            all += root->findChildren<QWidget *>();
            for (QWidget *w : all) {
                if (!hidden && !w->isVisible())
                    continue;
                if (!name.isEmpty() && w->objectName() != name)
                    continue;
                if (!cls.isEmpty() && !w->inherits(cls.toLatin1().constData()))
                    continue;
                if (!text.isEmpty() && plain(textOf(w)).compare(plain(text), Qt::CaseInsensitive) != 0)
                    continue;
                if (!has.isEmpty() && !plain(textOf(w)).contains(plain(has), Qt::CaseInsensitive))
                    continue;
                if (!found.contains(w))
                    found << w;
            }
        }
        return found;
    }

    static QWidget *one(const QJsonObject &request)
    {
        const QList<QWidget *> found = select(request);
        const int index = request.value(QStringLiteral("index")).toInt(0);
        if (index >= found.size())
            throw QStringLiteral("no widget for ") + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))
                + QStringLiteral(" (%1 found)").arg(found.size());
        return found.at(index);
    }

    // An action waiting its turn: actions are done one after another, in the
    // order the commands came, each in its own turn of the event loop (so
    // that one opening a modal loop leaves the others to run inside it).
    struct Pending
    {
        std::function<void()> action;
        std::function<bool()> ready; // empty: ready at once
        int turnsLeft = 0;
    };

    static std::deque<Pending> &pending()
    {
        static std::deque<Pending> queue;
        return queue;
    }

    static void later(std::function<void()> action, std::function<bool()> ready = {}, int turns = 0)
    {
        pending().push_back({std::move(action), std::move(ready), turns});
        if (pending().size() == 1)
            QTimer::singleShot(0, qApp, &Agent::runNextPending);
    }

    // Runs the first action once it is ready (or its turns are spent), and
    // keeps every later one behind it.
    static void runNextPending()
    {
        if (pending().empty())
            return;
        Pending &next = pending().front();
        if (next.ready && !next.ready() && next.turnsLeft-- > 0) {
            QTimer::singleShot(10, qApp, &Agent::runNextPending);
            return;
        }
        const std::function<void()> action = std::move(next.action);
        pending().pop_front();
        if (!pending().empty())
            QTimer::singleShot(0, qApp, &Agent::runNextPending);
        action();
    }

    // Turns of the event loop a box's window is given to come up and take
    // the keyboard before the keys go to the box anyway.
    static constexpr int KeyboardTurns = 200;

    // A user types once the window shows the box's caret: keys sent while
    // the window is still coming up reach a box whose window does not hold
    // the keyboard yet (a file chooser then goes by a row it picked while
    // the text was typed, not by the whole text).  So the box's window is
    // given the keyboard first, and the keys wait for it.
    static void typeOnceItHoldsTheKeyboard(QPointer<QWidget> w, const QString &text, bool replace)
    {
        later([w, text, replace] { typeInto(w, text, replace); },
              [w] {
                  if (!w || w->window()->isActiveWindow())
                      return true;
                  w->activateWindow();
                  return false;
              },
              KeyboardTurns);
    }

    static void typeInto(QPointer<QWidget> w, const QString &text, bool replace)
    {
        if (!w)
            return;
        if (replace) {
            // What the box holds goes as a user rubs it out: from
            // its end, one Backspace a character.
            w->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
            for (qsizetype i = textOf(w).size(); i > 0 && w; --i)
                QTest::keyClick(w, Qt::Key_Backspace);
            if (!w)
                return;
        }
        for (const QChar c : text) {
            if (!w)
                return;
            if (c == QLatin1Char('\n')) {
                // A completion list open under the box has the
                // keyboard, as the window system gives it to a
                // popup: Enter closes it, and the user presses Enter
                // again for the box.
                if (QWidget *popup = QApplication::activePopupWidget())
                    QTest::keyClick(popup, Qt::Key_Return);
                if (w)
                    QTest::keyClick(w, Qt::Key_Return);
                continue;
            }
            const QChar upper = c.toUpper();
            const Qt::Key code = upper.unicode() < 128 && upper.isLetterOrNumber() ? Qt::Key(upper.unicode())
                                 : c == QLatin1Char(' ')                            ? Qt::Key_Space
                                                                                    : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, w, code, QString(c), Qt::NoModifier);
        }
    }

    static QJsonObject tree(QWidget *widget, int depth)
    {
        QJsonObject out = describe(widget);
        if (depth > 0) {
            QJsonArray children;
            for (QObject *child : widget->children()) {
                auto *w = qobject_cast<QWidget *>(child);
                if (w && w->isVisible() && !w->isWindow())
                    children.append(tree(w, depth - 1));
            }
            if (!children.isEmpty())
                out[QStringLiteral("children")] = children;
        }
        return out;
    }

    static std::pair<Qt::Key, Qt::KeyboardModifiers> keyOf(const QString &text)
    {
        const QKeySequence sequence = QKeySequence::fromString(text);
        if (sequence.isEmpty())
            throw QStringLiteral("unknown key ") + text;
        const QKeyCombination combination = sequence[0];
        return {combination.key(), combination.keyboardModifiers()};
    }

    static QWidget *keyTarget(const QJsonObject &request)
    {
        if (request.contains(QStringLiteral("name")) || request.contains(QStringLiteral("class"))
            || request.contains(QStringLiteral("text")) || request.contains(QStringLiteral("has")))
            return one(request);
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal->focusWidget() ? modal->focusWidget() : modal;
        if (QWidget *active = QApplication::activeWindow())
            return active->focusWidget() ? active->focusWidget() : active;
        throw QStringLiteral("no widget has the keyboard");
    }

    QJsonObject run(const QJsonObject &request)
    {
        const QString command = request.value(QStringLiteral("cmd")).toString();
        if (command == QLatin1String("ping"))
            return {};
        if (command == QLatin1String("windows")) {
            QJsonArray list;
            for (QWidget *w : windows()) {
                QJsonObject item = describe(w);
                item[QStringLiteral("modal")] = w->isModal();
                if (auto *box = qobject_cast<QMessageBox *>(w)) {
                    QJsonArray buttons;
                    for (QAbstractButton *b : box->buttons())
                        buttons.append(plain(b->text()));
                    item[QStringLiteral("buttons")] = buttons;
                    item[QStringLiteral("messageBox")] = true;
                }
                list.append(item);
            }
            QJsonObject out{{QStringLiteral("windows"), list}};
            if (QWidget *modal = QApplication::activeModalWidget())
                out[QStringLiteral("modal")] = modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName();
            if (QWidget *focus = QApplication::focusWidget())
                out[QStringLiteral("focus")] = describe(focus);
            return out;
        }
        if (command == QLatin1String("seen")) {
            QJsonObject out{{QStringLiteral("seen"), m_seen}};
            m_seen = QJsonArray();
            return out;
        }
        if (command == QLatin1String("find")) {
            QJsonArray list;
            for (QWidget *w : select(request))
                list.append(describe(w));
            return {{QStringLiteral("found"), list}};
        }
        if (command == QLatin1String("read")) {
            QWidget *w = one(request);
            QJsonObject out = describe(w);
            if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
                QJsonArray items;
                if (view->model())
                    listItems(view->model(), view->rootIndex(), QString(), items);
                out[QStringLiteral("items")] = items;
            }
            return out;
        }
        if (command == QLatin1String("dump")) {
            const int depth = request.value(QStringLiteral("depth")).toInt(40);
            if (request.contains(QStringLiteral("name")) || request.contains(QStringLiteral("class")))
                return tree(one(request), depth);
            QJsonArray list;
            for (QWidget *w : windows())
                if (request.value(QStringLiteral("window")).toString().isEmpty()
                    || windowMatches(w, request.value(QStringLiteral("window")).toString()))
                    list.append(tree(w, depth));
            return {{QStringLiteral("windows"), list}};
        }
        if (command == QLatin1String("grab")) {
            const QString path = request.value(QStringLiteral("path")).toString();
            QWidget *w = request.contains(QStringLiteral("name")) || request.contains(QStringLiteral("class"))
                                 || request.contains(QStringLiteral("window"))
                             ? one(request)
                             : nullptr;
            QPixmap picture;
            if (w == nullptr || request.value(QStringLiteral("screen")).toBool()) {
                QScreen *screen = QGuiApplication::primaryScreen();
                picture = w ? screen->grabWindow(0, w->mapToGlobal(QPoint()).x(), w->mapToGlobal(QPoint()).y(),
                                                 w->width(), w->height())
                            : screen->grabWindow(0);
            } else {
                picture = w->grab();
            }
            if (!picture.save(path))
                throw QStringLiteral("cannot save ") + path;
            return {};
        }
        if (command == QLatin1String("click")) {
            QPointer<QWidget> w = one(request);
            QPoint at = w->rect().center();
            // A check box or option button takes a press on its box and
            // caption only, which start at its left.
            if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                at.setX(std::min(8, at.x()));
            if (request.contains(QStringLiteral("x")))
                at = QPoint(request.value(QStringLiteral("x")).toInt(), request.value(QStringLiteral("y")).toInt());
            const Qt::MouseButton button = buttonOf(request.value(QStringLiteral("button")).toString());
            const bool twice = request.value(QStringLiteral("double")).toBool();
            if (!w->isEnabled())
                throw QStringLiteral("disabled: ") + w->objectName() + QLatin1Char(' ') + textOf(w);
            later([w, at, button, twice] {
                if (w)
                    clickAt(w, at, button, twice);
            });
            return describe(w);
        }
        if (command == QLatin1String("hit")) {
            // The widget a click at (x, y) of the selected widget lands on.
            QWidget *w = one(request);
            const QPoint at(request.value(QStringLiteral("x")).toInt(), request.value(QStringLiteral("y")).toInt());
            QWidget *window = w->window();
            QWidget *hit = window->childAt(w->mapTo(window, at));
            if (hit == nullptr)
                return {};
            QJsonObject out = describe(hit);
            QStringList chain;
            for (QWidget *p = hit; p; p = p->parentWidget())
                chain << QString::fromLatin1(p->metaObject()->className()) + QLatin1Char(':') + p->objectName();
            out[QStringLiteral("chain")] = chain.join(QStringLiteral(" < "));
            return out;
        }
        if (command == QLatin1String("drag")) {
            // Press, a few moves with the button held, release: a drag the
            // widget follows by its own mouse events.
            QPointer<QWidget> w = one(request);
            const QJsonArray from = request.value(QStringLiteral("from")).toArray();
            const QJsonArray to = request.value(QStringLiteral("to")).toArray();
            const QPoint a(from.at(0).toInt(), from.at(1).toInt());
            const QPoint b(to.at(0).toInt(), to.at(1).toInt());
            later([w, a, b] {
                if (!w)
                    return;
                // The widget the press lands on keeps the mouse until the
                // release, as on the screen.
                const auto [landed, at] = landing(w, a);
                QPointer<QWidget> target(landed);
                const QPoint shift = at - a;
                QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
                for (int step = 1; step <= 8 && target; ++step)
                    QTest::mouseMove(target, a + (b - a) * step / 8 + shift);
                if (target)
                    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, b + shift);
            });
            return {};
        }
        if (command == QLatin1String("clickItem")) {
            auto *view = qobject_cast<QAbstractItemView *>(one(request));
            if (view == nullptr || view->model() == nullptr)
                throw QStringLiteral("not an item view");
            const QStringList path = request.value(QStringLiteral("item")).toString().split(QLatin1Char('/'));
            QModelIndex index;
            if (request.contains(QStringLiteral("row")))
                index = view->model()->index(request.value(QStringLiteral("row")).toInt(),
                                             request.value(QStringLiteral("column")).toInt(), view->rootIndex());
            else
                index = findItem(view->model(), path, request.value(QStringLiteral("column")).toInt());
            if (!index.isValid())
                throw QStringLiteral("no item ") + request.value(QStringLiteral("item")).toString();
            view->scrollTo(index);
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty())
                throw QStringLiteral("item not shown: ") + request.value(QStringLiteral("item")).toString();
            QPointer<QWidget> viewport = view->viewport();
            QPoint at = rect.center();
            if (qobject_cast<QTreeView *>(view) && request.value(QStringLiteral("column")).toInt() == 0)
                at.setX(std::min(rect.left() + 12, rect.center().x()));
            const Qt::MouseButton button = buttonOf(request.value(QStringLiteral("button")).toString());
            const bool twice = request.value(QStringLiteral("double")).toBool();
            later([viewport, at, button, twice] {
                if (viewport)
                    clickAt(viewport, at, button, twice);
            });
            return {};
        }
        if (command == QLatin1String("choose")) {
            // A combo box's item, as a user picks it from the open list.
            QPointer<QComboBox> combo = qobject_cast<QComboBox *>(one(request));
            if (combo == nullptr)
                throw QStringLiteral("not a combo box");
            const QString item = request.value(QStringLiteral("item")).toString();
            const int row = request.contains(QStringLiteral("row")) ? request.value(QStringLiteral("row")).toInt()
                                                                    : combo->findText(item);
            if (row < 0)
                throw QStringLiteral("no item ") + item;
            later([combo, row] {
                if (!combo)
                    return;
                // The list opens with a click; the item is reached with the
                // arrow keys and taken with Enter (a release right after the
                // list opened would count as no choice).
                QTest::mouseClick(combo, Qt::LeftButton);
                QPointer<QAbstractItemView> view = combo->view();
                QTest::keyClick(view, Qt::Key_Home);
                for (int i = 0; i < row && view; ++i)
                    QTest::keyClick(view, Qt::Key_Down);
                if (view)
                    QTest::keyClick(view, Qt::Key_Return);
            });
            return {};
        }
        if (command == QLatin1String("action")) {
            // An entry of an open menu, or a tool bar's button, by its text
            // or object name.
            const QString text = request.value(QStringLiteral("text")).toString();
            const QString name = request.value(QStringLiteral("action")).toString();
            for (QWidget *w : windows()) {
                QList<QWidget *> holders{w};
                holders += w->findChildren<QWidget *>();
                for (QWidget *holder : holders) {
                    if (!holder->isVisible())
                        continue;
                    for (QAction *action : holder->actions()) {
                        if (!(name.isEmpty() ? plain(action->text()) == plain(text) : action->objectName() == name))
                            continue;
                        if (auto *menu = qobject_cast<QMenu *>(holder)) {
                            const QRect rect = menu->actionGeometry(action);
                            QPointer<QMenu> target(menu);
                            later([target, rect] {
                                if (target)
                                    clickAt(target, rect.center(), Qt::LeftButton, false);
                            });
                            return {};
                        }
                        if (auto *bar = qobject_cast<QToolBar *>(holder)) {
                            QPointer<QWidget> button = bar->widgetForAction(action);
                            if (button == nullptr)
                                continue;
                            if (!action->isEnabled())
                                throw QStringLiteral("disabled action ") + name + text;
                            later([button] {
                                if (button)
                                    clickAt(button, button->rect().center(), Qt::LeftButton, false);
                            });
                            return {};
                        }
                    }
                }
            }
            throw QStringLiteral("no action ") + name + text;
        }
        if (command == QLatin1String("key")) {
            QPointer<QWidget> w = keyTarget(request);
            const auto [key, modifiers] = keyOf(request.value(QStringLiteral("key")).toString());
            const int times = std::max(1, request.value(QStringLiteral("times")).toInt(1));
            later([w, key, modifiers, times] {
                for (int i = 0; i < times && w; ++i)
                    QTest::keyClick(w, key, modifiers);
            });
            return describe(w);
        }
        if (command == QLatin1String("type")) {
            QPointer<QWidget> w = keyTarget(request);
            const QString text = request.value(QStringLiteral("value")).toString();
            const bool replace = request.value(QStringLiteral("replace")).toBool();
            typeOnceItHoldsTheKeyboard(w, text, replace);
            return describe(w);
        }
        if (command == QLatin1String("close")) {
            // The close button of a window's title bar, which the window
            // manager draws.
            QPointer<QWidget> w = one(request)->window();
            later([w] {
                if (w)
                    w->close();
            });
            return {};
        }
        if (command == QLatin1String("focus")) {
            QWidget *w = one(request);
            // A click gives the keyboard as a user's would; this is for
            // widgets a click would also change.
            w->activateWindow();
            w->setFocus(Qt::MouseFocusReason);
            return describe(w);
        }
        throw QStringLiteral("unknown command ") + command;
    }

    QLocalServer m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    QJsonArray m_seen;
};

void startAgent()
{
    const QString name = qEnvironmentVariable("LUMBRA_AGENT_SOCKET");
    if (!name.isEmpty() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        new Agent(name);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAgent)
