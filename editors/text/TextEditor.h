#pragma once

#include "FontNameBox.h"
#include "FontSizeBox.h"
#include "ObjectEditor.h"
#include "TextObject.h"
#include "TextSelectionState.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QTextDocument;
class QToolBar;
class TextDocumentBridge;
class TextEditBox;

// The editor of a text object: a word processor in miniature.  The text is
// edited in a rich-text box under two toolbars: the first for the clipboard,
// undo, links, pictures, embedded objects and equations, the HTML flag and
// the scrolling-text settings; the second for the font name and size, bold,
// italic, underline, colour, superscript, subscript and the paragraphs'
// alignment.  The buttons show the selection's formats, in the mixed state
// when the selection mixes them.  A context menu and Ctrl letters
// (TextShortcuts) reach the same commands.
//
// The text comes from the object's rich text (RichTextReader) and goes back
// to it (RichTextWriter) through TextDocumentBridge; a text the user did not
// change is stored as it was.  A link is a run of text tagged with the id of
// one of the object's links and underlined as a link: the "Link" button
// edits the link of the selection (the whole run of the caret's link), or
// makes a new one with the smallest free id; the action "Nessuno" takes the
// tag and the underline away; Annulla changes nothing.  The underline
// button and Ctrl+U do nothing inside a link.  Opening the editor drops the
// links no run of the text uses any more.
//
// The editing background is the box's background colour.  Pictures are
// inserted from their full paths; the pictures a paste leaves out are named
// in one warning after it, each as the "Image" button names a file it
// refuses.  Embedded objects and equations cannot be
// inserted on this system (a warning says so) but those a stored text holds
// stay as they are.  The object has content when its text holds any
// character, blanks and paragraph marks included.
class TextEditor : public ObjectEditorOf<TextObject>
{
    Q_OBJECT
public:
    TextEditor(Site &site, QWidget *parent);
    ~TextEditor() override;

    // What a click on the button of key does, on either toolbar.
    void RunCommand(const QString &key);
    // A choice in the font-name box; a choice in the size box or Enter
    // there: what the box's text then does.  A size the box refuses leaves
    // the text as it was, and the box shows the selection's size again.
    void ChooseFontName(const QString &name);
    void ChooseFontSize(const QString &text);

    // The context menu: entries enabled as their buttons, then shown at the
    // point.
    void PrepareContextMenu();
    void PopUpContextMenu(const QPoint &globalPosition);

    // The tag run: true when some run carries the link id, then selected.
    bool FindLinkTag(qint16 id);
    // The toolbars show the selection.
    void UpdateTextToolbar();

    enum class ButtonState { Released, Pressed, Mixed };
    ButtonState buttonState(const QString &key) const;
    QAction *action(const QString &key) const;
    TextSelectionState selectionState() const;

    TextEditBox &textBox() const { return *m_text; }
    TextDocumentBridge &bridge() const { return *m_bridge; }
    QToolBar &toolbar1() const { return *m_toolbar1; }
    QToolBar &toolbar2() const { return *m_toolbar2; }
    QComboBox &fontNameBox() const { return *m_fontName; }
    QComboBox &fontSizeBox() const { return *m_fontSize; }
    QMenu &contextMenu() const { return *m_menu; }

protected:
    void LoadControls() override;
    bool StoreControls() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ResetEditorDefaults();
    void SetEditorLayout();
    void PurgeTextLinks();
    void refreshCommands();
    void showButton(const QString &key, ButtonState state);
    void addButtons(QToolBar &toolbar, int first, int last);
    void mergeFormat(const QTextCharFormat &format);
    void setAlignment(RichTextAlignment alignment);
    void editLink();
    void insertPicture();
    void tellRefusedPictures(QStringList refused);
    void insertEmbeddedObject();
    void insertEquation();
    void pickColour();
    void commandFromKey(const QString &key);
    void layOut();

    QTextDocument *m_document;
    std::unique_ptr<TextDocumentBridge> m_bridge;
    QFrame *m_frame;
    QToolBar *m_toolbar1;
    QToolBar *m_toolbar2;
    FontNameBox *m_fontName;
    FontSizeBox *m_fontSize;
    TextEditBox *m_text;
    QMenu *m_menu;
    QHash<QString, QIcon> m_pictures;
    QHash<QString, QIcon> m_mixedPictures;

    // What the toolbars show, so that only what changed is shown again.
    struct Shown
    {
        QString fontName;
        TextSelectionState::Flag bold = TextSelectionState::Flag::Off;
        TextSelectionState::Flag italic = TextSelectionState::Flag::Off;
        TextSelectionState::Flag underline = TextSelectionState::Flag::Off;
        TextSelectionState::Offset offset = TextSelectionState::Offset::None;
        std::optional<RichTextAlignment> alignment = RichTextAlignment::Left;
    };
    Shown m_shown;
};
