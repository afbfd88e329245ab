#pragma once

#include "TableGridModel.h"
#include "TableGridView.h"

#include <QAbstractScrollArea>
#include <memory>

class QPainter;
class QTextEdit;

// The table editor grid: it shows the table of its model, lets the user
// type into the current cell through an editor placed over it (Esc closes
// it, dropping the typing), move between cells with the mouse, Tab and the
// arrow keys, mark cells by dragging, and drag row and column lines; scroll
// bars appear when the table is larger than the control.  With no cell open
// the keyboard stays on the current cell, framed, as in item views: Tab and
// the arrows move it, Enter, F2 and typing open it.  Every rule is the
// model's: the host drives the grid through model() (structure, properties,
// clipboard, undo, the data interface) and refreshes its toolbars on
// UpdateToolBar.
class QxTable : public QAbstractScrollArea, private TableGridView
{
    Q_OBJECT
public:
    explicit QxTable(QWidget *parent = nullptr);
    ~QxTable() override;

    TableGridModel &model() { return *m_model; }
    const TableGridModel &model() const { return *m_model; }

    // The in-place editor, for the tests.
    QTextEdit &editor() const { return *m_editor; }
    // The top-left pixel of the table in the control's viewport, which moves
    // as the picture scrolls.
    QPoint origin() const;

signals:
    // The current cell is (row, col): the host reads the cell's and the
    // table's properties from the model.
    void UpdateToolBar(int row, int col);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // TableGridView
    bool EditorVisible() const override;
    QString EditorText() const override;
    qint16 EditorLineCount() const override;
    void OpenEditor(const EditorPlacement &placement) override;
    void MoveEditor(const QRect &rect) override;
    void HideEditor() override;
    Caret EditorCaret() const override;
    QString EditorSelectedText() const override;
    void RemoveEditorSelection() override;
    void InsertIntoEditor(const QString &text) override;
    void RefuseEditorChange() override;
    void UndoInEditor() override;
    bool ScrollToShow(const QRect &area) override;
    WrappedText WrapText(const QString &text, const ::Font &font, int width) const override;
    qint16 LineHeightOf(const ::Font &font) const override;
    void DrawAll(CurrentText currentText) override;
    void DrawCell(int row, int col) override;
    void DrawGuides() override;
    void SetPointer(Pointer pointer) override;
    QString ClipboardText() const override;
    void SetClipboardText(const QString &text) override;
    void RaiseUpdateToolBar(int row, int col) override;

    // A point of the viewport as twips of the table's picture.
    QPoint twipsAt(const QPointF &viewportPoint) const;
    void placeEditor();
    void updateScrollBars();
    void editorTextChanged();
    void rememberEditorText();
    bool editorKey(QKeyEvent &event);
    // A key on the grid with no cell open; true when it was used.
    bool gridKey(const QKeyEvent &event);
    void paintKeyboardMark(QPainter &painter) const;
    bool editorMouse(QEvent &event);

    QTextEdit *m_editor;
    std::unique_ptr<TableGridModel> m_model;
    QRect m_editorRect; // twips
    qint16 m_editorAlignment = 0;
    qint16 m_editorLineHeight = 0;
    // The editor's text and caret as the model last took them, to put back
    // a change it refuses.
    QString m_acceptedText;
    int m_acceptedCaret = 0;
};
