#pragma once

#include "FtpPublisher.h"
#include "ListPictures.h"
#include "PanelWidget.h"

#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QToolBar;

// Panel 11: a small browser of the server's folders, with the tools "Up",
// "Mk", "Del", "Ren" and "Refresh" (by their keys; their captions are
// Italian); its status box tells in Italian what the FTP client does; Next ("Avvia") uploads the built site
// into the folder shown.  The rules are FtpPublisher's; while an action or
// the upload runs, the tools, the list, the panel's keys and the frame's
// buttons are locked (Esc still asks to stop the upload).
class FtpBrowserPanel : public PanelWidget
{
    Q_OBJECT
public:
    FtpBrowserPanel(PanelWizard &wizard, FtpPublisher &publisher, QWidget *parent);

    // Shows the folder the login or the last action left.
    void EnterPanel() override;
    // "Avvia": the question, then the upload of the publish folder
    // [FtpPublisher::UploadSite].
    bool StorePanel() override;
    // Esc asks to stop the upload [FtpPublisher::ConfirmAbort];
    // F2, Del and Backspace run the "Ren", "Del" and "Up" tools.
    void RunKeyCommand(PanelKeyCommand command) override;
    // Esc in the progress window stops the upload [FtpPublisher::Abort].
    void AbortRequested() override;

    // The tools by their keys ("Up", "Mk", "Del", "Ren", "Refresh").
    QAction &tool(const QString &key) const;
    QToolBar &toolbar() const { return *m_toolbar; }
    QListWidget &list() const { return *m_list; }
    QLabel &pathLabel() const { return *m_path; }
    QPlainTextEdit &statusBox() const { return *m_status; }
    // Whether an action or the upload runs.
    bool isBusy() const { return m_busy; }

    // The attribute value an item keeps (16 for a folder) [Tag].
    static constexpr int TagRole = Qt::UserRole;

private:
    class BusyScope;
    // A tool's key (its name in the code), caption and tool tip.
    struct ToolTexts
    {
        QString key;
        QString caption;
        QString toolTip;
    };

    void addTool(const ToolTexts &texts, ListPictures::Tool picture, void (FtpBrowserPanel::*run)());
    void setBusy(bool busy);
    // Runs a tool or a double click unless something runs already.
    void runAction(void (FtpBrowserPanel::*action)());
    void ShowFolder();
    // The first entry visible and current.
    void showFromTop();
    std::vector<RemoteEntry> selectedEntries() const;
    void showStatus(const QString &text);

    // The tools.
    void Up();
    void MakeFolder();
    void Delete();
    void Rename();
    void Refresh();
    void lsvFTP_DblClick(QListWidgetItem *item);

    FtpPublisher &m_publisher;
    QToolBar *m_toolbar;
    QLabel *m_path;
    QListWidget *m_list;
    QPlainTextEdit *m_status;
    bool m_busy = false;
};
