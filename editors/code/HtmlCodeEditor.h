#pragma once

#include "HTMLObject.h"
#include "ObjectEditor.h"
#include "PluginList.h"

class NumberBox;
class PlainTextBox;
class QLineEdit;
class QMenu;
class QToolBar;

// The editor of an HTML-code object: the code in a box under a toolbar
// (cut, copy, paste, undo; a link, a picture and a hit counter inserted at
// the caret; the plug-in menu of "Plugin.ini"), the object's height on the
// page (15 to 1280 pixels) and, read only, the width its box leaves for the
// content.  Ok asks (text 1119) before storing code whose "<" and ">" do
// not pair up.  The object has content when its code is not blank; the
// code is stored exactly as typed.
class HtmlCodeEditor : public ObjectEditorOf<HTMLObject>
{
    Q_OBJECT
public:
    HtmlCodeEditor(Site &site, QWidget *parent);

    // The bracket check: true when the brackets pair up or the user goes on.
    bool StorePanelData() override;

    // What a click on the toolbar's button of key does ("Cut", "Copy",
    // "Paste", "Undo", "Link", "Image", "Counter", "Plugin").
    void RunCommand(const QString &key);
    // What choosing the n-th entry (from 0) of the plug-in menu does: its
    // target opened with the program the desktop associates with it; text
    // 11 when that cannot be done.
    void OpenPlugin(int n);

    const QList<PluginList::Entry> &Plugins() const { return m_plugins; }
    PlainTextBox &codeBox() const { return *m_code; }
    NumberBox &heightBox() const { return *m_height; }
    QLineEdit &widthBox() const { return *m_width; }
    QToolBar &toolbar() const { return *m_toolbar; }
    QMenu &pluginMenu() const { return *m_pluginMenu; }

protected:
    void LoadControls() override;
    bool StoreControls() override;

private:
    void insertSnippet(const QString &snippet);
    void insertCounter();
    void popUpPlugins();
    void loadPlugins();

    QToolBar *m_toolbar;
    PlainTextBox *m_code;
    NumberBox *m_height;
    QLineEdit *m_width;
    QMenu *m_pluginMenu;
    QList<PluginList::Entry> m_plugins;
};
