#pragma once

#include <QStringList>
#include <QTextEdit>
#include <QtGlobal>

class QMimeData;
class TextDocumentBridge;

// The text editor's rich-text box [atxText].  Copying, cutting, dragging and
// pasting go through TextClipboard, so that only what the stored dialect
// holds ever enters the box; the images it shows are the document's own
// resources, never files.  Keys follow TextShortcuts: the commands a Ctrl
// letter runs are handed to the editor (commandKey), which runs them when
// their buttons are enabled.  A right click asks the editor for its
// context menu (contextMenuWanted).  Wherever the caret stops, what is
// typed there takes TextDocumentBridge::typingFormat: a link's end does
// not carry the link on.  A paste that had to leave pictures out says so
// afterwards (picturesRefused), each told as TextClipboard tells it.
class TextEditBox : public QTextEdit
{
    Q_OBJECT
public:
    // bridge is the way to the box's document; owner marks what is copied
    // from this box.
    TextEditBox(TextDocumentBridge &bridge, quint64 owner, QWidget *parent);

    quint64 owner() const { return m_owner; }

signals:
    void commandKey(const QString &key);
    void contextMenuWanted(const QPoint &globalPosition);
    void picturesRefused(const QStringList &refused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void keepLinkFromGoingOn();

    TextDocumentBridge &m_bridge;
    quint64 m_owner;
};
