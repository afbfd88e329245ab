#pragma once

#include "ViewerSession.h"

#include <QMainWindow>
#include <functional>

class MessageListModel;
class PersistentPosition;
class QLabel;
class QPlainTextEdit;
class QTreeView;
class RecentFilesList;

// Rozozuze's main window: the message list of the open database, the
// header (or the file's properties, or the gathered addresses) below it,
// the status bar, and the File and Help menus.  The rules live in
// ViewerSession; the window wires them to the widgets and shows what a
// command throws in the error box.
class ViewerMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ViewerMainWindow(QWidget *parent = nullptr);
    ~ViewerMainWindow() override;

    // The program's name, icon and user-interface font (MS Sans Serif 8 point).
    static void UseProgramLook();
    // What Qt's own dialogs remember for the program (the choosers' history)
    // goes beside its settings in the registry store, not into the file
    // every Qt program shares.
    static void UseProgramSettings();

    // The one entry for every way of opening a file.
    void OpenFile(const QString &fileName);
    // The menu commands.
    void Open();
    void SaveSelected();
    void ShowMessageDatabases();
    void MessageView();
    void FileProperties();
    void GatherAddresses();
    void About();

    // A file to open once the window is first shown (the command line's).
    void setStartFile(const QString &fileName) { m_startFile = fileName; }

    const ViewerSession &session() const { return *m_session; }
    MessageListModel &listModel() const { return *m_model; }
    QTreeView *list() const { return m_list; }
    QLabel *countPanel() const { return m_countPanel; }
    QLabel *progressPanel() const { return m_progressPanel; }
    QLabel *detailCaption() const { return m_detailCaption; }
    QPlainTextEdit *memo() const { return m_memo; }
    RecentFilesList &recentFiles() const { return *m_recentFiles; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void sizeColumns();
    int columnRoom(int listWidth) const;
    void fitReceivedColumn();
    void showTexts();
    void repaintNow();
    // Runs a command; what it throws goes to the error box, after the
    // cursor was restored and the texts shown.
    void runCommand(const std::function<void()> &command);
    void currentRowChanged(const QModelIndex &current);
    void selectionChanged();
    QList<int> selectedReaderIndices() const;

    MessageListModel *m_model;
    std::unique_ptr<ViewerSession> m_session;
    QTreeView *m_list = nullptr;
    QLabel *m_detailCaption = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_countPanel = nullptr;
    QLabel *m_progressPanel = nullptr;
    RecentFilesList *m_recentFiles = nullptr;
    PersistentPosition *m_position = nullptr;
    QString m_startFile;
    bool m_shownOnce = false;
};
