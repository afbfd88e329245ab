#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class BoxStyle;
class EditorOpener;
class PageGrid;
class PageObject;

// The tools of the page grid's toolbar, in the toolbar's order.
enum class GridTool {
    EditObj,
    Aspect,
    AlignObj,
    MergeHor,
    MergeVer,
    UnMergeHor,
    UnMergeVer,
    Str_AddRowAt,
    Str_AddCol,
    Str_DelRowAt,
    Str_DelCol,
    Effect,
};
inline constexpr int GridToolCount = static_cast<int>(GridTool::Effect) + 1;
using GridToolStates = std::array<bool, GridToolCount>;

// The commands on the page grid: the toolbar's (edit the selected object, its
// box or the page's transition; align it; widen or narrow it; insert and
// delete rows, add and remove columns), the object menu's with the object
// and style clipboards, and the keys of the panel.
//
// Every command first stores the grid into the page.  Rows and columns work
// on the page's objects and draw the grid again; widening and narrowing work
// on the selected frame and reach its object at the next store.  A command
// that changes the page reports it to the handler (the project is modified);
// one cancelled, or one that changes nothing, does not.  The clipboards
// outlive a change of page and of project.
class PageGridCommands
{
public:
    using ChangeHandler = std::function<void()>;
    // Asks for a row number: prompt, starting value, lowest, highest; nothing
    // when cancelled [InputValue].
    using RowAsker = std::function<std::optional<qint16>(const QString &prompt, qint16 value, qint16 low, qint16 high)>;

    static constexpr int RowObjectsText = 1110;
    static constexpr int ColumnObjectsText = 1114;
    static constexpr int InsertRowText = 3035;
    static constexpr int DeleteRowText = 3036;

    PageGridCommands(PageGrid &grid, ChangeHandler projectChanged);
    ~PageGridCommands();
    PageGridCommands(const PageGridCommands &) = delete;
    PageGridCommands &operator=(const PageGridCommands &) = delete;

    // Where the editors open; without one, the editing tools do nothing.
    void setEditorOpener(EditorOpener *opener) { m_opener = opener; }
    void setRowAsker(RowAsker asker) { m_askRow = std::move(asker); }

    // Which tools can be used now [UpdateGridToolbar].
    [[nodiscard]] GridToolStates UpdateGridToolbar() const;
    // Runs a tool when it can be used.  The alignment tool is its menu's:
    // see Alignment.
    void RunTool(GridTool tool);

    // The alignment of the selected object's content in its box, as the
    // alignment menu marks it; nothing without a selection.
    struct Alignment
    {
        qint16 horizontal = 0; // 0 left, 1 centre, 2 right
        qint16 vertical = 0;   // 0 top, 1 middle, 2 bottom
        bool operator==(const Alignment &) const = default;
    };
    [[nodiscard]] std::optional<Alignment> SelectedAlignment();
    // The marks of the closed menu into the selected object's box.
    void SetAlignment(const Alignment &alignment);

    // Rows and columns; n counts from 1.  The new row comes after row n.
    void InsertGridRow(qint16 n);
    void AppendGridColumn();
    // Asks text 1110 (1114) first when objects lie wholly in the row (the
    // last column); Cancel leaves the page as it was.
    void DeleteGridRow(qint16 n);
    void DeleteGridColumn();

    // The object menu and its clipboards.  Each acts on the selected object;
    // Paste on the cell of the release that opened the menu.
    struct ObjectMenuStates
    {
        bool cut = false;
        bool copy = false;
        bool paste = false;
        bool del = false;
        bool aspect = false;
        bool aspectPaste = false;
    };
    [[nodiscard]] ObjectMenuStates ObjectMenu(bool frameUnderPointer) const;
    void CopyObject();
    void CutObject();
    void PasteObject();
    enum class Confirm { Ask, DontAsk };
    // Asks text 2004 first when told to.
    void DeleteObject(Confirm confirm);
    void CopyStyle();
    // The copied style, but the object keeps its title and description.
    void PasteStyle();

    const PageObject *ObjectClipboard() const { return m_objectClipboard.get(); }
    const BoxStyle *StyleClipboard() const { return m_styleClipboard.get(); }

private:
    void Store();
    void Changed();
    void AskRowToInsert();
    void AskRowToDelete();
    void Resize(int columnsMore, int rowsMore);
    void OpenObjectEditor();
    void OpenAspectEditor();
    void OpenEffectEditor();

    PageGrid &m_grid;
    ChangeHandler m_projectChanged;
    EditorOpener *m_opener = nullptr;
    RowAsker m_askRow;
    std::unique_ptr<PageObject> m_objectClipboard;
    std::unique_ptr<BoxStyle> m_styleClipboard;
};
