/*
 * Shows the publisher's current folder and turns clicks, keys and the Next button into calls on
 * the publisher, which holds the listing. A tool or key passes through runAction, which refuses to
 * start while something runs, locks the panel, calls the action and then fills the list again from
 * the publisher. Double clicks and the upload follow the same order by themselves. Rows and
 * publisher entries are matched by position alone, so the list has to be refilled after whatever
 * may change the entries.
 */
#include "FtpBrowserPanel.h"

#include "AppFolders.h"
#include "InputDialog.h"
#include "PanelWizard.h"
#include "ProgressWindow.h"
#include "ProjectPanel.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr int RenamePromptText = 4008;
constexpr int MakeFolderPromptText = 4009;
// What the input box for a new folder offers.
const QLatin1String NewFolderName("lng2");

// Left, top, width and height in twips; at 96 dpi 15 twips make one pixel, so this bar starts 13
// pixels from the left and is 584 wide.
const QRect toolbarTwips(195, 720, 8760, 390);
const QRect pathStripTwips(195, 1155, 8760, 330);
const QRect pathCaptionTwips(255, 1185, 735, 270);
const QRect pathTwips(1005, 1185, 7890, 270);
const QRect listTwips(195, 1545, 8760, 3510);
const QRect statusStripTwips(195, 5130, 8760, 840);
// Lies 15 twips, one pixel at 96 dpi, inside its strip on each side: 195 + 15 = 210 and 8760 - 30
// = 8730. The strip's line therefore stays visible around the box.
const QRect statusTwips(210, 5145, 8730, 810);

// The one-pixel frame, in the button-shadow colour, of the strips that hold
// the path and the status.
void drawStrip(QWidget &panel, const QRect &twips, const QString &name)
{
    auto *strip = new QFrame(&panel);
    strip->setObjectName(name);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    strip->setLineWidth(1);
    QPalette shadow = strip->palette();
    // A plain frame is drawn in the WindowText colour, so that role is what has to change to
    // colour the line.
    shadow.setColor(QPalette::WindowText, shadow.color(QPalette::Dark));
    strip->setPalette(shadow);
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->setGeometry(TwipsToPixels(twips));
    // Goes below its siblings, so that the widgets placed on the strip are not covered whichever
    // was created first.
    strip->lower();
}

const QIcon &entryIcon(const RemoteEntry &entry)
{
    // Made at the first call and then shared by all rows; pictures cannot be made before the
    // application object exists, which rules out constants at file level.
    static const QIcon folder(ListPictures::Folder(ListPictures::FolderLook::Closed));
    static const QIcon file(ListPictures::File());
    return entry.isFolder() ? folder : file;
}

int barNumber(qint64 count)
{
    // The progress bar counts in int, so a larger count stops at 2147483647: both 2500000000 and
    // 3000000000 become that number, and the bar then stands full before the end.
    return static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

} // namespace

// Locks the panel's tools and list and the frame's buttons for as long as
// an action runs.
class FtpBrowserPanel::BusyScope
{
public:
    // Unlocks on every way out of the block, exceptions included. Scopes must not be nested: the
    // inner one would unlock the panel while the outer action still runs, which is why the callers
    // test m_busy first.
    explicit BusyScope(FtpBrowserPanel &panel)
        : m_panel(panel)
    {
        m_panel.setBusy(true);
    }
    ~BusyScope() { m_panel.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    FtpBrowserPanel &m_panel;
};

FtpBrowserPanel::FtpBrowserPanel(PanelWizard &wizard, FtpPublisher &publisher, QWidget *parent)
    : PanelWidget(PanelNumber::FtpBrowser, wizard, parent)
    , m_publisher(publisher)
    , m_toolbar(new QToolBar(this))
    , m_path(new QLabel(this))
    , m_list(new QListWidget(this))
    , m_status(new QPlainTextEdit(this))
{
    m_toolbar->setObjectName(QStringLiteral("tlbFTP"));
    m_toolbar->setIconSize(ListPictures::IconSize);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    place(*m_toolbar, toolbarTwips);
    addTool({QStringLiteral("Up"), QStringLiteral("Su"), QStringLiteral("Cartella superiore")}, ListPictures::Tool::Up,
            &FtpBrowserPanel::Up);
    addTool({QStringLiteral("Mk"), QStringLiteral("Nuova cartella"), QStringLiteral("Crea nuova cartella")},
            ListPictures::Tool::MakeFolder, &FtpBrowserPanel::MakeFolder);
    addTool({QStringLiteral("Del"), QStringLiteral("Elimina"), QStringLiteral("Cancella file o cartella vuota")},
            ListPictures::Tool::Delete, &FtpBrowserPanel::Delete);
    addTool({QStringLiteral("Ren"), QStringLiteral("Rinomina"), QStringLiteral("Rinomina il file o la cartella")},
            ListPictures::Tool::Rename, &FtpBrowserPanel::Rename);
    addTool({QStringLiteral("Refresh"), QStringLiteral("Aggiorna"),
             QStringLiteral("Ricarica il contenuto della cartella corrente")},
            ListPictures::Tool::Refresh, &FtpBrowserPanel::Refresh);
    SetFlatToolbar(*m_toolbar);

    drawStrip(*this, pathStripTwips, QStringLiteral("picFTP0"));
    auto *pathCaption = new QLabel(QStringLiteral("Percorso:"), this);
    place(*pathCaption, pathCaptionTwips);
    m_path->setObjectName(QStringLiteral("lblFTP"));
    m_path->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_path->setTextFormat(Qt::PlainText);
    place(*m_path, pathTwips);

    m_list->setObjectName(QStringLiteral("lsvFTP"));
    m_list->setIconSize(ListPictures::IconSize);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(*m_list, listTwips);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FtpBrowserPanel::lsvFTP_DblClick);

    drawStrip(*this, statusStripTwips, QStringLiteral("picFTP1"));
    m_status->setObjectName(QStringLiteral("txtFtpStatus"));
    m_status->setReadOnly(true);
    m_status->setFrameStyle(QFrame::NoFrame);
    m_status->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    place(*m_status, statusTwips);

    // The handler holds this panel, so the panel must live for as long as the publisher may report
    // a status.
    m_publisher.setStatusHandler([this](const QString &text) { showStatus(text); });
}

void FtpBrowserPanel::addTool(const ToolTexts &texts, ListPictures::Tool picture, void (FtpBrowserPanel::*run)())
{
    QAction *action = m_toolbar->addAction(QIcon(ListPictures::ToolPicture(picture)), texts.caption);
    action->setObjectName(texts.key);
    action->setToolTip(texts.toolTip);
    // The member pointer goes to runAction instead of being called here, so that each tool gets
    // the lock and the new listing without doing anything for them itself.
    connect(action, &QAction::triggered, this, [this, run] { runAction(run); });
}

QAction &FtpBrowserPanel::tool(const QString &key) const
{
    // The key must be one that addTool has set as an object name. The toolbar is the parent of the
    // actions it adds, so looking at direct children is enough.
    return *m_toolbar->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

void FtpBrowserPanel::setBusy(bool busy)
{
    // The flag is needed besides the disabled widgets, because key commands reach the panel
    // through RunKeyCommand and not through the toolbar or the list.
    m_busy = busy;
    m_toolbar->setEnabled(!busy);
    m_list->setEnabled(!busy);
    wizard().AppLock(busy);
}

void FtpBrowserPanel::showStatus(const QString &text)
{
    m_status->setPlainText(text);
    m_status->update();
}

void FtpBrowserPanel::ShowFolder()
{
    // Has to be compared before the next line overwrites the label, which is the only record here
    // of the folder shown last.
    const bool anotherFolder = m_path->text() != m_publisher.currentFolder();
    m_path->setText(m_publisher.currentFolder());
    // Clearing also drops the selection, so after each action nothing is selected until the user
    // chooses again.
    m_list->clear();
    for (const RemoteEntry &entry : m_publisher.entries()) {
        auto *item = new QListWidgetItem(entryIcon(entry), entry.name, m_list);
        item->setData(TagRole, entry.attributes);
    }
    // The list keeps its scrolling through a new filling: a folder just
    // opened (or its parent) would show from where the last one was left.
    // The same folder listed again stays where the user was.
    if (anotherFolder)
        showFromTop();
}

void FtpBrowserPanel::showFromTop()
{
    m_list->scrollToTop();
    // Current, not selected: Del and Ren act only on what the user chose.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

std::vector<RemoteEntry> FtpBrowserPanel::selectedEntries() const
{
    // The list shows the publisher's entries in their order.
    std::vector<RemoteEntry> selected;
    const std::vector<RemoteEntry> &entries = m_publisher.entries();
    // The second bound matters when the publisher holds fewer entries than the list has rows, as
    // the row is used directly as an index.
    for (int row = 0; row < m_list->count() && row < static_cast<int>(entries.size()); ++row) {
        if (m_list->item(row)->isSelected())
            selected.push_back(entries[static_cast<size_t>(row)]);
    }
    return selected;
}

void FtpBrowserPanel::EnterPanel()
{
    ShowFolder();
}

void FtpBrowserPanel::runAction(void (FtpBrowserPanel::*action)())
{
    if (m_busy)
        return;
    {
        // The inner block ends the lock before the list is filled again. ShowFolder runs even when
        // the action returned early, for instance after a cancelled input box.
        const BusyScope busy(*this);
        (this->*action)();
    }
    ShowFolder();
}

void FtpBrowserPanel::Up()
{
    m_publisher.Up();
}

void FtpBrowserPanel::MakeFolder()
{
    const std::optional<QString> name = InputValue(window(), GetResText(MakeFolderPromptText), NewFolderName);
    if (!name)
        return;
    // Draws the panel at once, where the input box had covered it, instead of leaving that to the
    // event loop while the publisher is at work.
    repaint();
    m_publisher.MakeFolder(*name);
}

void FtpBrowserPanel::Delete()
{
    // An empty selection is passed on as well; unlike Rename, nothing is decided here.
    m_publisher.Delete(selectedEntries());
}

void FtpBrowserPanel::Rename()
{
    const std::vector<RemoteEntry> selected = selectedEntries();
    if (selected.empty())
        return;
    // With several rows selected only the topmost is renamed: rows 2 and 5 give row 2, since the
    // entries are collected from the top down.
    const RemoteEntry entry = selected.front();
    const std::optional<QString> name = InputValue(window(), GetResText(RenamePromptText), entry.name);
    if (!name)
        return;
    repaint();
    m_publisher.Rename(entry, *name);
}

void FtpBrowserPanel::Refresh()
{
    m_publisher.Refresh();
}

void FtpBrowserPanel::lsvFTP_DblClick(QListWidgetItem *item)
{
    // Only an entry whose attribute is exactly the folder value opens; a double click on a file
    // does nothing.
    if (m_busy || item == nullptr || item->data(TagRole).toInt() != RemoteEntry::FolderAttribute)
        return;
    const std::vector<RemoteEntry> &entries = m_publisher.entries();
    const int row = m_list->row(item);
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    // A copy, because entries only refers to the publisher's own list, which opening a folder may
    // replace while the entry is still in use.
    const RemoteEntry entry = entries[static_cast<size_t>(row)];
    {
        const BusyScope busy(*this);
        m_publisher.Open(entry);
    }
    ShowFolder();
}

bool FtpBrowserPanel::StorePanel()
{
    // The busy test comes first, so a second request during an action does not even ask the
    // question. The question itself is put before anything is locked.
    if (m_busy || !m_publisher.ConfirmUpload())
        return false;
    {
        const BusyScope busy(*this);
        // Stays empty until the first callback below makes the window, so that callback must run
        // before the other two, which use the pointer directly. Declared after the lock, it is
        // destroyed before the lock is released: the window is gone when the panel becomes usable
        // again.
        std::unique_ptr<ProgressWindow> progress;
        const FtpUpload::View view{
            [this, &progress](qint64 maximum) {
                progress = std::make_unique<ProgressWindow>(wizard(), window());
                progress->setObjectName(QStringLiteral("frmStatus"));
                progress->setMaximum(barNumber(maximum));
                progress->show();
                progress->repaint();
            },
            // The events run while the files go out: the window is drawn
            // with them, never file by file.
            [&progress](const QString &name, qint64 value) {
                progress->setMessage(name);
                progress->setValue(barNumber(value));
                progress->update();
            },
            [&progress](qint64 sentBytes, qint64 totalBytes) { progress->setTransferred(sentBytes, totalBytes); },
        };
        // Gives null when no project panel stands at that number, and the upload then receives an
        // empty project path.
        auto *project = dynamic_cast<ProjectPanel *>(wizard().panel(PanelNumber::Project));
        // The result is dropped on purpose of the cast: once the question is accepted, StorePanel
        // returns true whatever the upload reports.
        static_cast<void>(
            m_publisher.UploadSite(AppFolders::publishFolder(), view, project ? project->projectPath() : QString()));
    }
    ShowFolder();
    return true;
}

void FtpBrowserPanel::RunKeyCommand(PanelKeyCommand command)
{
    // Handled apart from the other keys because it has to work while the panel is busy, when
    // runAction would ignore it.
    if (command == PanelKeyCommand::StopUpload) {
        // The upload asks first; another action waiting for the server just
        // stops; between actions there is nothing to stop.
        if (m_publisher.isUploading())
            m_publisher.ConfirmAbort();
        else if (m_publisher.isBusy())
            m_publisher.Abort();
        return;
    }
    switch (command) {
    case PanelKeyCommand::RenameRemote: runAction(&FtpBrowserPanel::Rename); break;
    case PanelKeyCommand::DeleteRemote: runAction(&FtpBrowserPanel::Delete); break;
    case PanelKeyCommand::RemoteFolderUp: runAction(&FtpBrowserPanel::Up); break;
    default: break;
    }
}

void FtpBrowserPanel::AbortRequested()
{
    m_publisher.Abort();
}
