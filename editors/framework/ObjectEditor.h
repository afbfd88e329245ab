#pragma once

#include "HostedEditor.h"
#include "PageObject.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QxButton;
class QxButtonArray;
class Site;

// The base of the nine page-object editors (text, image, Flash, video,
// table, gallery, slide show, HTML code, e-mail form): what they share, done
// once.  An editor derives from ObjectEditorOf<Model> and fills in two hooks:
//
//   LoadControls   every control from the working copy (copy()); runs once,
//                  from SetData.
//   StoreControls  every control into the working copy; returns whether the
//                  object now has content (its Filled).  Runs from GetData,
//                  possibly more than once on one copy.
//
// and, when it checks before Ok, StorePanelData (ask or warn, then answer).
//
// The working copy.  SetData makes a new object of the model's class and
// copies the model object into it (CopyProperties), so the copy shares the
// model's page (its width on the grid, the page's key, the site) but owns
// its box, links and items.  Controls, item dialogs and links act on the
// copy only; the model object is not touched before GetData, which stores
// the controls, sets the copy's Filled and ReBuild and copies it back into
// the model object.  Annulla, Esc or closing simply drop the copy with the
// editor.  The frame's Test calls GetData and leaves the editor open: a
// later Ok writes the same copy again, and a later Annulla keeps what Test
// stored.
//
// What the host does for every editor (EditorHosting): it makes the editor
// out of sight and shows it only after SetData, sets the title (5550 + the
// kind number) and the help line under it (6050 + the kind number), and
// answers F1 (help topic 5550 + the kind number) and Esc (Annulla) from any
// control but one that claims Esc for itself (HostedEditor).
//
// Panels.  An editor with several panels adds them with addPanel in order;
// their option buttons stand in a row at the top right, the first pressed.
// A click shows that panel (ShowPanel) with the hourglass up meanwhile;
// switching stores nothing, each panel keeps its controls, and the help
// line under the title follows the panel shown.
//
// Numbers.  Whole numbers are typed into NumberBox controls; whatever is
// stored comes from their bars.  Before StoreControls every number box of
// the editor takes what was typed into it (as leaving the box does), so a
// number typed just before Ok is never lost; so does every PathBox that
// takes typed paths.
//
// Delete.  An editor whose list has a delete button gives it to
// setDeleteAction: the Delete key then runs it while it is enabled, unless
// the key is taken by the control that has the focus (a text box deletes
// its own characters).
//
// Item dialogs (ItemDialog) open over the frame: dialogOwner().
class ObjectEditor : public HostedEditor
{
    Q_OBJECT
public:
    // Makes the working copy from the model object and loads the controls.
    void SetData(const EditedObject &object) final;
    // Stores the controls into the working copy, sets its Filled and
    // ReBuild, and copies it into the model object.
    void GetData(const EditedObject &object) final;

    // The page-object kind the editor edits.
    qint32 ObjType() const { return m_objType; }
    // The editor's help topic, also the number of its title text; the item
    // dialogs it opens use it too.
    int HelpTopic() const { return TitleText + m_objType; }

    // Panels, counted from 0.
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    int CurrentPanel() const { return m_currentPanel; }
    // Shows panel k (its own refresh first, then the others hidden).
    void ShowPanel(int k);
    QWidget &panel(int k) const;
    QxButton &panelButton(int k) const;

    // The numbers every editor's texts follow from.
    static constexpr int TitleText = 5550;
    static constexpr int FirstHelpLine = 6050;
    static constexpr int SecondHelpLine = 6150;

protected:
    ObjectEditor(Site &site, qint32 objType, QWidget *parent);
    ~ObjectEditor() override;

    // A new object of the model's class (ObjectEditorOf gives it).
    virtual std::unique_ptr<PageObject> NewObject() const = 0;
    virtual void LoadControls() = 0;
    [[nodiscard]] virtual bool StoreControls() = 0;
    // The editor's own refresh when panel k is shown (nothing by default).
    virtual void RefreshPanel(int k);

    // The working copy; only between SetData and the editor's end.
    PageObject &workingCopy() const { return *m_copy; }
    bool hasWorkingCopy() const { return m_copy != nullptr; }
    // The site of the edited object.
    Site &site() const { return m_site; }
    // The width in pixels the working copy's box leaves for its content on
    // its page; 0 without a page.
    qint16 ContentWidth() const;
    // The owner of the modal windows the editor opens: the program's frame.
    QWidget *dialogOwner() const;

    // Adds a panel with the caption of its option button and the number of
    // the help line shown under the title while it is up.  The panel fills
    // the editor below the help line; its controls are placed on it in
    // twips of the editor (placeOnPanel).
    QWidget &addPanel(const QString &caption, int helpLineText);
    // Puts child, a control of panel k, at a place given in twips of the
    // editor.
    void placeOnPanel(int k, QWidget &child, const QRect &twips) const;

    // The action of the list's delete button, run by the Delete key while
    // enabled() says so.
    void setDeleteAction(std::function<void()> action, std::function<bool()> enabled);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Panel
    {
        QWidget *page;
        QxButton *button;
        int helpLineText;
    };
    // What was typed into the number boxes and path boxes, taken as
    // leaving each box takes it.
    void commitTypedBoxes();
    void layOutPanels();
    void showHelpLine(int k);

    Site &m_site;
    qint32 m_objType;
    std::unique_ptr<PageObject> m_copy;
    QList<Panel> m_panels;
    QxButtonArray *m_panelButtons;
    int m_currentPanel = -1;
    std::function<void()> m_deleteAction;
    std::function<bool()> m_deleteEnabled;
};

// The base an editor of Model (a page-object class) derives from: its
// working copy as a Model.
//
//     class HtmlCodeEditor : public ObjectEditorOf<HTMLObject>
//     {
//         Q_OBJECT
//     public:
//         HtmlCodeEditor(Site &site, QWidget *parent)
//             : ObjectEditorOf(site, parent) { ...controls... }
//     protected:
//         void LoadControls() override { m_code->setPlainText(copy().Text()); ... }
//         bool StoreControls() override { copy().setText(...); return !IsBlank(...); }
//     };
//
// and is registered in RegisterEditors() under its model's class name:
//
//     EditorTable::setMaker(QStringLiteral("HTMLObject"), EditorTable::MakerOf<HtmlCodeEditor>());
template <typename Model>
class ObjectEditorOf : public ObjectEditor
{
protected:
    ObjectEditorOf(Site &site, QWidget *parent)
        : ObjectEditor(site, Model::TypeCode, parent)
    {
    }

    Model &copy() const { return static_cast<Model &>(workingCopy()); }

private:
    std::unique_ptr<PageObject> NewObject() const final { return std::make_unique<Model>(); }
};
