#include "QxTable.h"

#include "CellTextLayout.h"
#include "ResourcePictures.h"
#include "TablePicture.h"
#include "Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The control's size as its host places it, in twips.
constexpr int DesignWidth = 4800;
constexpr int DesignHeight = 3600;
// Pixels between a cell's fill edge and the frame that marks the keyboard on
// it.
constexpr int KeyboardMarkInset = 1;

// Which of the model's keys a key press is; nothing for the others.
std::optional<TableGridModel::EditKey> EditKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return TableGridModel::EditKey::Tab;
    case Qt::Key_Left: return TableGridModel::EditKey::Left;
    case Qt::Key_Right: return TableGridModel::EditKey::Right;
    case Qt::Key_Up: return TableGridModel::EditKey::Up;
    case Qt::Key_Down: return TableGridModel::EditKey::Down;
    default: return std::nullopt;
    }
}

// Esc alone: a modifier makes it another key.
bool IsEscape(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Escape && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Ctrl, Alt or Meta make a key a command, neither typing nor a move.
bool IsCommand(const QKeyEvent &event)
{
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

// The keys that open the current cell as item views open theirs: Enter and
// F2.
bool OpensCell(const QKeyEvent &event)
{
    const int key = event.key();
    return !IsCommand(event) && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2);
}

// A key that types a character.
bool Types(const QKeyEvent &event)
{
    const QString typed = event.text();
    return !IsCommand(event) && !typed.isEmpty() && typed.at(0).isPrint();
}

} // namespace

QxTable::QxTable(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_editor(new QTextEdit(viewport()))
{
    m_model = std::make_unique<TableGridModel>(static_cast<TableGridView &>(*this));
    setFrameShape(QFrame::NoFrame);
    resize(TwipsToPixel(QSize(DesignWidth, DesignHeight)));
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);

    m_editor->hide();
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setAcceptRichText(false);
    m_editor->setTabChangesFocus(false);
    m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->viewport()->setCursor(Qt::IBeamCursor);
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor, &QTextEdit::textChanged, this, &QxTable::editorTextChanged);
    updateScrollBars();
}

QxTable::~QxTable() = default;

QPoint QxTable::origin() const
{
    return {-horizontalScrollBar()->value(), -verticalScrollBar()->value()};
}

QPoint QxTable::twipsAt(const QPointF &viewportPoint) const
{
    const QPointF picture = viewportPoint - origin();
    return {qRound(picture.x() * TwipsPerPixel), qRound(picture.y() * TwipsPerPixel)};
}

// Painting and scrolling ---------------------------------------------------

void QxTable::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.translate(origin());
    TablePicture::Paint(painter, *m_model, viewport()->size() - QSize(origin().x(), origin().y()),
                        EditorVisible() ? CurrentText::Hidden : CurrentText::Shown);
    if (hasFocus() && !EditorVisible())
        paintKeyboardMark(painter);
}

void QxTable::paintKeyboardMark(QPainter &painter) const
{
    if (!m_model->Grid().Contains(m_model->CurRow(), m_model->CurCol()))
        return;
    // The keyboard is on the current cell: a dotted focus frame inside its
    // lines shows which one, turning the picture round under it so that it
    // shows on any colour, as the system's focus frames do.
    const QRect fill = TablePicture::CellFill(m_model->Grid(), m_model->CurRow(), m_model->CurCol());
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    // A drawn rectangle's outline reaches one pixel past its right and bottom.
    const int farInset = -KeyboardMarkInset - 1;
    painter.drawRect(fill.adjusted(KeyboardMarkInset, KeyboardMarkInset, farInset, farInset));
    painter.restore();
}

void QxTable::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The keyboard coming back to the grid goes on in the cell still open.
    if (EditorVisible())
        m_editor->setFocus(event->reason());
    viewport()->update();
}

void QxTable::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void QxTable::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void QxTable::scrollContentsBy(int, int)
{
    placeEditor();
    viewport()->update();
}

void QxTable::updateScrollBars()
{
    const QSize table = TablePicture::TableSize(*m_model);
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, table.width() - shown.width()));
    verticalScrollBar()->setRange(0, std::max(0, table.height() - shown.height()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setPageStep(shown.height());
    // A step scrolls by about a line.
    horizontalScrollBar()->setSingleStep(std::max(1, shown.width() / std::max(1, m_model->Cols())));
    verticalScrollBar()->setSingleStep(std::max(1, shown.height() / std::max(1, m_model->Rows())));
}

bool QxTable::ScrollToShow(const QRect &area)
{
    const QRect pixels = TwipsToPixels(area);
    const auto fit = [](QScrollBar &bar, int low, int high, int extent) {
        const int before = bar.value();
        if (low < before || high - low > extent)
            bar.setValue(low);
        else if (high > before + extent)
            bar.setValue(high - extent);
        return bar.value() != before;
    };
    const bool across = fit(*horizontalScrollBar(), pixels.left(), pixels.right() + 1, viewport()->width());
    const bool down = fit(*verticalScrollBar(), pixels.top(), pixels.bottom() + 1, viewport()->height());
    return across || down;
}

void QxTable::DrawAll(CurrentText)
{
    // The picture is painted from the model as it stands, the current cell's
    // text left to the editor while it is open.
    updateScrollBars();
    viewport()->update();
}

void QxTable::DrawCell(int, int)
{
    // Text is not clipped to its cell, so the whole picture is painted again.
    viewport()->update();
}

void QxTable::DrawGuides()
{
    viewport()->update();
}

void QxTable::SetPointer(Pointer pointer)
{
    switch (pointer) {
    case Pointer::Default: viewport()->setCursor(Qt::ArrowCursor); break;
    case Pointer::IBeam: viewport()->setCursor(Qt::IBeamCursor); break;
    case Pointer::SizeRow: viewport()->setCursor(Qt::SizeVerCursor); break;
    case Pointer::SizeColumn: viewport()->setCursor(Qt::SizeHorCursor); break;
    case Pointer::Link: viewport()->setCursor(LoadResPic(QStringLiteral("CUR_LINK")).cursor()); break;
    }
}

void QxTable::RaiseUpdateToolBar(int row, int col)
{
    emit UpdateToolBar(row, col);
}

// The mouse ---------------------------------------------------------------

void QxTable::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = twipsAt(event->position());
    m_model->MouseDown(at.x(), at.y());
}

void QxTable::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = twipsAt(event->position());
    m_model->MouseMove(at.x(), at.y());
}

void QxTable::mouseReleaseEvent(QMouseEvent *)
{
    m_model->MouseUp();
}

bool QxTable::editorMouse(QEvent &event)
{
    auto &mouse = static_cast<QMouseEvent &>(event);
    const QPointF inViewport = m_editor->viewport()->mapTo(viewport(), mouse.position());
    const QPoint at = twipsAt(inViewport);
    switch (event.type()) {
    case QEvent::MouseButtonPress: m_model->EditorMouseDown(); break;
    case QEvent::MouseMove: m_model->EditorMouseMove(at.x(), at.y()); break;
    case QEvent::MouseButtonRelease: m_model->EditorMouseUp(); break;
    default: break;
    }
    // Once a drag has closed the editor, the rest of it is the grid's.
    return !EditorVisible();
}

// The keyboard -------------------------------------------------------------

bool QxTable::event(QEvent *event)
{
    // Tab moves between the cells, as in item views, instead of leaving the
    // table; Ctrl+Tab still leaves it.
    if (event->type() == QEvent::KeyPress) {
        auto &key = static_cast<QKeyEvent &>(*event);
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !IsCommand(key)) {
            keyPressEvent(&key);
            if (key.isAccepted())
                return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void QxTable::keyPressEvent(QKeyEvent *event)
{
    if (!EditorVisible() && gridKey(*event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool QxTable::gridKey(const QKeyEvent &event)
{
    if (const std::optional<TableGridModel::EditKey> key = EditKeyOf(event.key()))
        return m_model->HandleGridKey(*key) == TableGridModel::KeyUse::Used;
    if (!OpensCell(event) && !Types(event))
        return false;
    m_model->EditCurrentCell();
    if (!EditorVisible())
        return false;
    if (Types(event)) {
        // The key that opened the cell is its first typing.
        QKeyEvent typed(QEvent::KeyPress, event.key(), event.modifiers(), event.text());
        QCoreApplication::sendEvent(m_editor, &typed);
    }
    return true;
}

// The editor --------------------------------------------------------------

bool QxTable::eventFilter(QObject *watched, QEvent *event)
{
    // Esc is the open editor's: it claims the key, as controls claim a key
    // before it acts as a shortcut, so that whatever hosts the grid leaves
    // it alone.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride
        && IsEscape(static_cast<QKeyEvent &>(*event))) {
        event->accept();
        return true;
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent &>(*event));
    if (watched == m_editor->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
            || event->type() == QEvent::MouseButtonRelease))
        return editorMouse(*event);
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool QxTable::editorKey(QKeyEvent &event)
{
    if (IsEscape(event)) {
        m_model->CancelEdit();
        return true;
    }
    const std::optional<TableGridModel::EditKey> key = EditKeyOf(event.key());
    return key && m_model->HandleEditKey(*key) == TableGridModel::KeyUse::Used;
}

bool QxTable::EditorVisible() const
{
    return !m_editor->isHidden();
}

QString QxTable::EditorText() const
{
    return CellTextLayout::Wrapped(*m_editor->document()).text;
}

qint16 QxTable::EditorLineCount() const
{
    return CellTextLayout::Wrapped(*m_editor->document()).lineCount;
}

void QxTable::OpenEditor(const EditorPlacement &placement)
{
    m_editorRect = placement.rect;
    m_editorAlignment = placement.alignment;
    m_editorLineHeight = placement.lineHeight;
    m_editor->setFont(placement.font.toQFont());
    m_editor->setLineWrapColumnOrWidth(TwipsToPixel(placement.rect.width()));
    CellTextLayout::Prepare(*m_editor->document(), placement.font, placement.rect.width());
    m_editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_editor->setPlainText(CellTextLayout::ToDocumentText(placement.text));
    CellTextLayout::SetLines(*m_editor->document(), placement.lineHeight, placement.alignment);
    m_editor->document()->clearUndoRedoStacks();

    QPalette colours = m_editor->palette();
    colours.setColor(QPalette::Base, ToQColor(placement.backColor));
    colours.setColor(QPalette::Text, ToQColor(placement.foreColor));
    m_editor->setPalette(colours);
    placeEditor();
    if (placement.caretAt) {
        m_editor->setTextCursor(m_editor->cursorForPosition(TwipsToPixel(*placement.caretAt)));
    } else {
        QTextCursor atEnd = m_editor->textCursor();
        atEnd.movePosition(QTextCursor::End);
        m_editor->setTextCursor(atEnd);
    }
    m_editor->show();
    m_editor->setFocus();
    rememberEditorText();
}

void QxTable::MoveEditor(const QRect &rect)
{
    m_editorRect = rect;
    placeEditor();
}

void QxTable::placeEditor()
{
    m_editor->setGeometry(TwipsToPixels(m_editorRect).translated(origin()));
    // The editor is as high as its lines: its text never scrolls inside it.
    m_editor->verticalScrollBar()->setValue(0);
}

void QxTable::HideEditor()
{
    if (m_editor->isHidden())
        return;
    // The keyboard stays on the table when the editor had it, also while a
    // window of the host's (a colour picker, a prompt) has it for a while:
    // the grid takes it when the window comes back.
    const bool hadFocus = m_editor->window()->focusWidget() == m_editor;
    m_editor->hide();
    if (hadFocus)
        setFocus();
    viewport()->update();
}

TableGridView::Caret QxTable::EditorCaret() const
{
    const QTextDocument &document = *m_editor->document();
    const int start = m_editor->textCursor().selectionStart();
    return {start == 0, start >= document.characterCount() - 1, CellTextLayout::LineOf(document, start)};
}

QString QxTable::EditorSelectedText() const
{
    return CellTextLayout::FromDocumentText(m_editor->textCursor().selectedText());
}

void QxTable::RemoveEditorSelection()
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.removeSelectedText();
    m_editor->setTextCursor(cursor);
}

void QxTable::InsertIntoEditor(const QString &text)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(CellTextLayout::ToDocumentText(text));
    m_editor->setTextCursor(cursor);
}

void QxTable::RefuseEditorChange()
{
    const QSignalBlocker quiet(m_editor);
    m_editor->setPlainText(m_acceptedText);
    CellTextLayout::SetLines(*m_editor->document(), m_editorLineHeight, m_editorAlignment);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(std::min(m_acceptedCaret, m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    placeEditor();
}

void QxTable::UndoInEditor()
{
    m_editor->undo();
}

void QxTable::editorTextChanged()
{
    m_model->FitRowToText();
    rememberEditorText();
    m_editor->verticalScrollBar()->setValue(0);
}

void QxTable::rememberEditorText()
{
    m_acceptedText = m_editor->toPlainText();
    m_acceptedCaret = m_editor->textCursor().position();
}

TableGridView::WrappedText QxTable::WrapText(const QString &text, const ::Font &font, int width) const
{
    return CellTextLayout::Wrap(text, font, width);
}

qint16 QxTable::LineHeightOf(const ::Font &font) const
{
    return CellTextLayout::LineHeight(font);
}

QString QxTable::ClipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void QxTable::SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
