/*
 * Builds the main window, a message list above a detail pane with menus and a status bar, and ties
 * it to a ViewerSession that does the work on the files. Menu commands and list events call the
 * session, mostly through runCommand(), and showTexts() copies the session's texts into the
 * widgets. The list can be sorted, so its row numbers are turned into reader indices by the model
 * before the session gets them. The open dialog, the recent files, the database finder and the
 * start file all lead to OpenFile().
 */
#include "ViewerMainWindow.h"

#include "AboutDialog.h"
#include "AppError.h"
#include "CurrentFolder.h"
#include "DatabaseFinderDialog.h"
#include "ErrorBox.h"
#include "MessageListModel.h"
#include "MessageWindow.h"
#include "PersistentPosition.h"
#include "Prompter.h"
#include "QtUserSettings.h"
#include "RecentFilesList.h"
#include "RegistryStore.h"
#include "SelectFolderDialog.h"
#include "ViewerFormats.h"
#include "ViewerPictures.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr QSize MainWindowSize(705, 571);
constexpr int UiFontPoints = 8;
constexpr int DateColumnPadding = 14;
// Room beside a cell's text for the view's own margins.
constexpr int CellPadding = 14;
// The least the sender and subject columns give way to others.
constexpr int LeastSubjectWidth = 100;
const QString ProgramName = QStringLiteral("Rozozuze");
constexpr int HeaderPanelHeight = 247;
constexpr int CaptionHeight = 21;
constexpr int CountPanelWidth = 150;
constexpr int ProgressPanelWidth = 50;
// Indexed by the model's column numbers, so the order here must follow them. sizeColumns() takes
// these as least widths, except for the subject, where the value is the most it gets. A column
// added to the model without a width here would get 0 and fall back to the width of its heading.
constexpr int ColumnWidths[MessageListModel::ColumnCount] = {25, 25, 25, 200, 200, 125, 75};
const QString Manufacturer = QStringLiteral("Tarsk");
const QString Product = QStringLiteral("Vudezuvoza");
const QString SettingsVersion = QStringLiteral("1.x");
const QString OpenFilter = QStringLiteral("Outlook Express databases (*.dbx *.mbx);;"
                                          "Outlook Express 4 databases (*.mbx);;"
                                          "Outlook Express 5 databases (*.dbx);;"
                                          "E-Mails (*.eml);;"
                                          "All files (*)");

} // namespace

// The session is built on *m_model, so m_model must stay declared before m_session in the class:
// members are initialised in the order of declaration, not in the order written here. The widgets
// come next, and the session's callbacks and the first showTexts() last, since these use the
// panels, the memo and the recent files.
ViewerMainWindow::ViewerMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_model(new MessageListModel(this))
    , m_session(std::make_unique<ViewerSession>(*m_model))
{
    setWindowTitle(ProgramName);
    setWindowIcon(ViewerPictures::applicationIcon());
    resize(MainWindowSize);
    // Needs the size set just above. On a screen with 1920 x 1040 available from 0,0 the centres
    // are 959,519 and 352,285, so the window goes to 607,234.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_list = new QTreeView;
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(false);
    m_list->setIconSize(QSize(16, 16));
    // Unread messages are bold; the bold Tahoma at this size looks like
    // the regular one, so the list takes a face whose bold shows.
    m_list->setFont(QFont(QStringLiteral("Verdana"), UiFontPoints));
    QHeaderView *header = m_list->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Section -1 means no sort column. It is set before sorting is enabled because
    // setSortingEnabled(true) sorts at once by the section indicated, which would disturb the
    // model's own order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_list->setSortingEnabled(true);
    header->setSortIndicatorShown(true);
    sizeColumns();
    // The user cannot drag these three; they keep the width sizeColumns() has just given them.
    for (int column : {MessageListModel::PriorityColumn, MessageListModel::AttachmentColumn,
                       MessageListModel::FlagColumn})
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    // The selection model exists only once setModel() has been called, and another setModel()
    // would replace it and lose these two connections. The current row decides which message is
    // shown in detail, the selection only what is counted and saved.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_list, &QTreeView::doubleClicked, this, [this] { MessageView(); });

    m_detailCaption = new QLabel;
    m_detailCaption->setFixedHeight(CaptionHeight);
    m_detailCaption->setAutoFillBackground(true);
    m_detailCaption->setStyleSheet(QStringLiteral("QLabel { background: rgb(239, 235, 222); color: black; "
                                                  "font-family: Verdana; font-weight: bold; }"));
    m_memo = new QPlainTextEdit;
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont memoFont(QStringLiteral("Courier New"), 9);
    memoFont.setStyleHint(QFont::Monospace);
    m_memo->setFont(memoFont);
    auto *headerPanel = new QWidget;
    auto *headerLayout = new QVBoxLayout(headerPanel);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(m_detailCaption);
    headerLayout->addWidget(m_memo, 1);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_list);
    splitter->addWidget(headerPanel);
    // All extra height goes to the list when the window grows, and the detail pane keeps its own.
    // The first sizes are 324 and 247, which the splitter scales to the room it really has.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({MainWindowSize.height() - HeaderPanelHeight, HeaderPanelHeight});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    m_countPanel = new QLabel;
    m_countPanel->setMinimumWidth(CountPanelWidth);
    m_progressPanel = new QLabel;
    m_progressPanel->setMinimumWidth(ProgressPanelWidth);
    statusBar()->addWidget(m_countPanel);
    statusBar()->addWidget(m_progressPanel, 1);

    m_recentFiles = new RecentFilesList(this);
    m_recentFiles->setApplication(Product);
    m_recentFiles->setManufacturer(Manufacturer);
    m_recentFiles->setVersion(SettingsVersion);
    // buildMenus() hands the File menu to m_recentFiles, so that object must exist by now.
    buildMenus();
    connect(m_recentFiles, &RecentFilesList::OnMenuItemClick, this, [this](int index) {
        // The local copy keeps the chosen name alive while OpenFile() runs, as opening a file can
        // change the recent list through the callback set below. The range check covers an index
        // that no longer fits the list.
        const QStringList files = m_recentFiles->Files();
        if (index >= 0 && index < files.size())
            OpenFile(files.at(index));
    });

    m_position = new PersistentPosition(this);
    m_position->setManufacturer(Manufacturer);
    m_position->setProduct(Product);
    m_position->setVersion(SettingsVersion);

    m_session->setRepaint([this] { repaintNow(); });
    m_session->setFileOpened([this](const QString &fileName) { m_recentFiles->Add(fileName); });
    showTexts();
}

// The session is a member and the model a child object, so the session is destroyed first and the
// model it refers to outlives it.
ViewerMainWindow::~ViewerMainWindow() = default;

// The columns of the design, widened where the user's fonts and formats need
// it: the date and the largest size in bold, each heading with its sort
// arrow.  The subject gives way, so that at the window's first size every
// column fits beside the vertical scroll bar and no horizontal one shows.
void ViewerMainWindow::sizeColumns()
{
    QHeaderView *header = m_list->header();
    QFont boldList = m_list->font();
    boldList.setBold(true);
    // Measured in bold because unread messages are drawn so and take more room than the regular
    // face.
    const QFontMetrics bold(boldList);
    for (int column = 0; column < MessageListModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, qMax(ColumnWidths[column], header->sectionSizeHint(column)));
    // A sample with two digits in day, month, hour, minute and second, so that it comes out about
    // as long as the user's format gets. It is already in local time, so the conversion leaves it
    // unchanged.
    const QString longDate = ViewerFormats::DateTimeText(QDateTime(QDate(2004, 12, 28), QTime(22, 48, 58)));
    m_list->setColumnWidth(MessageListModel::ReceivedColumn,
                           qMax(m_list->columnWidth(MessageListModel::ReceivedColumn),
                                bold.horizontalAdvance(longDate) + DateColumnPadding));
    // The sample is 4294967295, with the separators of the user's locale.
    const QString largestSize = ViewerFormats::SizeText(std::numeric_limits<quint32>::max());
    m_list->setColumnWidth(MessageListModel::SizeColumn, qMax(m_list->columnWidth(MessageListModel::SizeColumn),
                                                              bold.horizontalAdvance(largestSize) + CellPadding));
    // Uses the design width, as the list has not been laid out when the constructor calls this.
    // With a frame of 1 and a scroll bar of 17 there is room for 705 - 2 - 17 = 686; if the other
    // columns take 520, the subject gets 166. The result stays between 100 and 200, so with very
    // wide fonts the columns can still exceed the room.
    const int available = columnRoom(MainWindowSize.width());
    int others = 0;
    for (int column = 0; column < MessageListModel::ColumnCount; ++column) {
        if (column != MessageListModel::SubjectColumn)
            others += m_list->columnWidth(column);
    }
    m_list->setColumnWidth(MessageListModel::SubjectColumn,
                           qBound(LeastSubjectWidth, available - others, ColumnWidths[MessageListModel::SubjectColumn]));
}

// The width the columns of a list listWidth wide can take beside its
// vertical scroll bar.
int ViewerMainWindow::columnRoom(int listWidth) const
{
    // The scroll bar is counted whether or not it shows, so the columns still fit when a longer
    // list brings it up.
    return listWidth - 2 * m_list->frameWidth()
           - m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
}

// Dates as the messages write them (an .mbx message's date in no form the
// reader knows) are longer than the list's own: the Received column widens
// to the longest in view, taking the room left free, then what the subject
// and the sender can give down to their least width, so that no horizontal
// scroll bar comes.
void ViewerMainWindow::fitReceivedColumn()
{
    // Called through the base class because sizeHintForColumn() is public there but protected in
    // QTreeView; the call is virtual, so the tree view's version still runs.
    const QAbstractItemView *view = m_list;
    int wanted = view->sizeHintForColumn(MessageListModel::ReceivedColumn)
                 - m_list->columnWidth(MessageListModel::ReceivedColumn);
    // The column only ever widens here; a width that already suffices, or one the user made
    // larger, is left alone.
    if (wanted <= 0)
        return;
    int used = 0;
    for (int column = 0; column < MessageListModel::ColumnCount; ++column)
        used += m_list->columnWidth(column);
    // Free room is used first; when the columns already overflow it is negative and counts as 0.
    // Example: 80 wanted and 20 free gives 20, a subject of 130 adds 30 and stops at 100, and a
    // sender of 200 adds the last 30 and stays at 170.
    int gained = qBound(0, columnRoom(m_list->width()) - used, wanted);
    for (int column : {MessageListModel::SubjectColumn, MessageListModel::SenderColumn}) {
        // The sender is asked only for what the subject could not give. A column already at or
        // below the least width gives 0, so it is never widened by a negative share.
        const int given = qBound(0, m_list->columnWidth(column) - LeastSubjectWidth, wanted - gained);
        m_list->setColumnWidth(column, m_list->columnWidth(column) - given);
        gained += given;
    }
    // Adds exactly what was found, which can be less than wanted; the total grows only by the free
    // room.
    m_list->setColumnWidth(MessageListModel::ReceivedColumn,
                           m_list->columnWidth(MessageListModel::ReceivedColumn) + gained);
}

void ViewerMainWindow::UseProgramLook()
{
    QApplication::setApplicationName(QStringLiteral("Rozozuze"));
    QApplication::setOrganizationName(Manufacturer);
    QApplication::setWindowIcon(ViewerPictures::applicationIcon());
    // The list and the memo set fonts of their own and do not follow this one.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), UiFontPoints));
}

void ViewerMainWindow::UseProgramSettings()
{
    QtUserSettings::keepIn(RegistryStore::folder());
}

void ViewerMainWindow::buildMenus()
{
    // No entry is disabled while no file is open. The commands check for themselves:
    // SaveSelected() and MessageView() return without a reader, and FileProperties() shows nothing
    // when its text is empty.
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] { Open(); });
    file->addAction(QStringLiteral("&Save Selected..."), this, [this] { SaveSelected(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Show message &databases..."), this, [this] { ShowMessageDatabases(); });
    file->addSeparator();
    file->addAction(QStringLiteral("&Message View..."), this, [this] { MessageView(); });
    file->addAction(QStringLiteral("File &Properties..."), this, [this] { FileProperties(); });
    file->addSeparator();
    file->addAction(QStringLiteral("&Gather E-mail Addresses..."), this, [this] { GatherAddresses(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    m_recentFiles->setMainMenuItem(file);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About..."), this, [this] { About(); });
}

void ViewerMainWindow::showTexts()
{
    const ViewerSession::Texts &texts = m_session->texts();
    m_countPanel->setText(texts.counts);
    m_progressPanel->setText(texts.progress);
    m_detailCaption->setText(texts.detailCaption);
    // Setting the text again would lose the memo's scroll position and selection, and this method
    // runs after every change of selection.
    if (m_memo->toPlainText() != texts.memo)
        m_memo->setPlainText(texts.memo);
    setWindowTitle(texts.windowCaption);
    QApplication::setApplicationDisplayName(QString());
}

void ViewerMainWindow::repaintNow()
{
    showTexts();
    // repaint() draws at once. Setting a label's text only schedules a paint, which would wait for
    // the event loop while the session is still busy.
    statusBar()->repaint();
    m_detailCaption->repaint();
}

void ViewerMainWindow::runCommand(const std::function<void()> &command)
{
    // Control comes back here even when a command breaks off, so callers that go on afterwards
    // look at variables the command sets, such as the read flag in MessageView().
    ErrorBox::Run(command, [this] { showTexts(); });
}

void ViewerMainWindow::OpenFile(const QString &fileName)
{
    std::optional<QByteArray> message;
    runCommand([&] {
        // Drops the sorting chosen for the previous file, so the new one is first listed in the
        // order the model holds it.
        m_list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        message = m_session->OpenFile(fileName);
    });
    // The session hands back a text when the file is a single message rather than a list. That
    // message gets its own window, and the column fitting and the notice for lists are skipped.
    // The window is opened in a second runCommand(), after the one that read the file has ended.
    if (message) {
        runCommand([&] { MessageWindow::ShowMessageWindow(*message, this); });
        return;
    }
    // Has to follow the loading, since the width is measured from the rows now in the list.
    fitReceivedColumn();
    if (!m_session->texts().notice.isEmpty())
        Prompter::current().ask(
            {Prompter::Icon::Information, m_session->texts().notice, Prompter::Buttons::Ok, ProgramName});
}

void ViewerMainWindow::Open()
{
    // The prompter returns a list, but only its first file is opened.
    const QStringList chosen = Prompter::current().openFiles({OpenFilter, QStringLiteral("Open"), {}, {}});
    if (chosen.isEmpty())
        return;
    // The next open dialog starts where this file was.
    (void)CurrentFolder::set(QFileInfo(chosen.constFirst()).absolutePath());
    OpenFile(chosen.constFirst());
}

QList<int> ViewerMainWindow::selectedReaderIndices() const
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // The selection model gives rows in no promised order, so they are sorted to follow the list
    // from top to bottom. If rows 0, 1 and 2 hold messages 5, 2 and 9, selecting row 2 and then
    // row 0 gives 5, 9.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<int> indices;
    indices.reserve(rows.size());
    for (const QModelIndex &row : rows)
        indices.append(m_model->ReaderIndex(row.row()));
    return indices;
}

void ViewerMainWindow::SaveSelected()
{
    if (!m_session->reader())
        return;
    // With neither a root nor a folder given, the chooser starts in the home folder. The chosen
    // flag must be tested, because the folder alone does not tell a choice from a cancel.
    const FolderChoice choice = SelectFolderDialog(QStringLiteral("Select folder"), {}, {});
    if (!choice.chosen)
        return;
    const QList<int> indices = selectedReaderIndices();
    runCommand([&] { m_session->SaveSelected(indices, choice.folder); });
}

void ViewerMainWindow::ShowMessageDatabases()
{
    QString path;
    // The path stays empty when the command breaks off before assigning it. OpenFile() is called
    // outside this command because it runs commands of its own.
    runCommand([&] { path = DatabaseFinderDialog::SelectDatabase(this, [](const QString &error) { ErrorBox::Show(error); }); });
    if (!path.isEmpty() && QFileInfo(path).isFile())
        OpenFile(path);
}

void ViewerMainWindow::MessageView()
{
    // Works on the current row, not on the whole selection, so one message opens however many are
    // selected.
    const QModelIndex current = m_list->currentIndex();
    if (!m_session->reader() || !current.isValid())
        return;
    QByteArray text;
    bool read = false;
    runCommand([&] {
        text = m_session->MessageView(m_model->ReaderIndex(current.row()));
        // Reached only when the message was read. Testing the text instead would confuse a failure
        // with a message that is empty.
        read = true;
    });
    if (read)
        runCommand([&] { MessageWindow::ShowMessageWindow(text, this); });
}

void ViewerMainWindow::FileProperties()
{
    const QString properties = m_session->FileProperties();
    if (!properties.isEmpty())
        Prompter::current().ask({Prompter::Icon::Information, properties, Prompter::Buttons::Ok,
                                 QStringLiteral("File Properties")});
}

void ViewerMainWindow::GatherAddresses()
{
    runCommand([&] { m_session->GatherAddresses(); });
}

void ViewerMainWindow::About()
{
    runCommand([&] { AboutDialog::ShowAboutBox(AboutTexts::Language::English, {}, this); });
}

void ViewerMainWindow::currentRowChanged(const QModelIndex &current)
{
    // The current index becomes invalid when the model is emptied or reset, and there is then no
    // message to show.
    if (!current.isValid() || !m_session->reader())
        return;
    runCommand([&] { m_session->FocusMessage(m_model->ReaderIndex(current.row())); });
}

void ViewerMainWindow::selectionChanged()
{
    // Whole rows are counted, which matches the list's row-wise selection. This does not go
    // through runCommand(), so the texts are refreshed by hand.
    m_session->SelectionChanged(int(m_list->selectionModel()->selectedRows().size()));
    showTexts();
}

void ViewerMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again after being hidden; the start file
    // must be opened only the first time.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_startFile.isEmpty())
        return;
    // A path that names no file is said so; the window stays empty.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString problem = ViewerSession::StartFileProblem(m_startFile);
            if (problem.isEmpty())
                OpenFile(m_startFile);
            else
                ErrorBox::Show(problem);
        },
        Qt::QueuedConnection);
}
