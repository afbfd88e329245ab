#include "TextEditBox.h"

#include "TextClipboard.h"
#include "TextDocumentBridge.h"
#include "TextShortcuts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

TextEditBox::TextEditBox(TextDocumentBridge &bridge, quint64 owner, QWidget *parent)
    : QTextEdit(parent)
    , m_bridge(bridge)
    , m_owner(owner)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Before the editor hears of the move, so that its toolbars show what
    // typing will give.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEditBox::keepLinkFromGoingOn);
}

void TextEditBox::keepLinkFromGoingOn()
{
    const QTextCursor caret = textCursor();
    const QTextCharFormat typing = TextDocumentBridge::typingFormat(caret);
    if (typing != caret.charFormat())
        setCurrentCharFormat(typing);
}

void TextEditBox::keyPressEvent(QKeyEvent *event)
{
    const TextShortcuts::Reaction reaction = TextShortcuts::reactionTo(event->key(), event->modifiers());
    switch (reaction.kind) {
    case TextShortcuts::Reaction::Kind::Own:
        // Not every way to a link's end tells of a move (a paste leaves the
        // caret where the box's own one already went): judged as it types.
        if (!event->text().isEmpty())
            keepLinkFromGoingOn();
        QTextEdit::keyPressEvent(event);
        return;
    case TextShortcuts::Reaction::Kind::Nothing:
        break;
    case TextShortcuts::Reaction::Kind::Blank:
        textCursor().insertText(QStringLiteral(" "));
        ensureCursorVisible();
        break;
    case TextShortcuts::Reaction::Kind::Command:
        emit commandKey(reaction.command);
        break;
    }
    event->accept();
}

void TextEditBox::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuWanted(event->globalPos());
    event->accept();
}

QMimeData *TextEditBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    return TextClipboard::mimeFor(m_bridge.read(cursor.selectionStart(), cursor.selectionEnd()), m_owner).release();
}

bool TextEditBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && TextClipboard::canPaste(*source);
}

void TextEditBox::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    QTextCursor cursor = textCursor();
    const RichTextFormat caret = m_bridge.format(currentCharFormat());
    QStringList refused;
    m_bridge.insert(cursor, TextClipboard::pasted(*source, m_owner, caret, &refused),
                    TextDocumentBridge::Alignment::Kept);
    // The box's caret followed the insertion and heard no move: the typing
    // format the paste's end calls for is set here.
    setTextCursor(cursor);
    keepLinkFromGoingOn();
    ensureCursorVisible();
    if (!refused.isEmpty())
        emit picturesRefused(refused);
}

QVariant TextEditBox::loadResource(int, const QUrl &)
{
    // Every picture the box shows is a resource of its document already.
    return {};
}
