/*
 * Shows one mail in a modal dialog with a general, an HTML and a source tab. The raw text is
 * handed to m_content once, and the tabs take their texts, attachments and notices from it.
 * m_document holds the HTML for the view and fetches embedded pictures back from m_content through
 * a lookup. The constructor builds every tab, but the source text waits until its tab is opened.
 * Saving and printing first ask through the Prompter, then do their work inside ErrorBox::Run, so
 * failures end in the error box.
 */
#include "MessageWindow.h"

#include "CurrentFolder.h"
#include "ErrorBox.h"
#include "MailDocument.h"
#include "MessagePrinter.h"
#include "Opener.h"
#include "Prompter.h"
#include "SourceView.h"
#include "ViewerFileRoutines.h"
#include "ViewerFormats.h"
#include "ViewerPictures.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr QSize MessageWindowSize(483, 583);
constexpr QSize MinimumSize(130, 50);
constexpr QSize MaximumSize(1288, 1032);
constexpr int IconSize = 32;
constexpr int NoticeIconSize = 16;
const QString SaveDialogTitle = QStringLiteral("Uložit přílohu...");

// A borderless, read-only line that still lets its text be selected.
QLineEdit *fieldLine(const QString &text, QFrame::Shape frame = QFrame::NoFrame)
{
    auto *line = new QLineEdit(text);
    line->setReadOnly(true);
    line->setFrame(frame != QFrame::NoFrame);
    // Setting the text leaves the cursor at its end; moving it to 0 makes a long text show its
    // beginning.
    line->setCursorPosition(0);
    QPalette palette = line->palette();
    // The window's colour as background makes the line look like a label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    line->setPalette(palette);
    return line;
}

// The HTML view: links never open by themselves, the window decides.
class MailBrowser : public QTextBrowser
{
public:
    explicit MailBrowser(QWidget *parent = nullptr) : QTextBrowser(parent)
    {
        // With this off, a click only emits anchorClicked and the browser never navigates away
        // from the mail; LinkClicked takes it from there.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // The title attribute of the link under the mouse.
    QString titleAt(const QPoint &position) const
    {
        return cursorForPosition(position).charFormat().toolTip();
    }
};

} // namespace

// The lookup reads m_content through this window, so the document may ask for pictures only while
// the window lives. The copy that printing makes carries the same lookup.
MessageWindow::MessageWindow(const QByteArray &rawText, QWidget *parent)
    : QDialog(parent)
    , m_content(rawText)
    , m_document(std::make_unique<MailDocument>(
          [this](const QString &contentId) { return m_content.ContentIdData(contentId); }))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Rozozuze"));
    setWindowIcon(ViewerPictures::applicationIcon());
    setMinimumSize(MinimumSize);
    setMaximumSize(MaximumSize);
    resize(MessageWindowSize);
    setSizeGripEnabled(true);

    m_tabs = new QTabWidget;
    m_tabs->addTab(generalTab(), QStringLiteral(" General "));
    m_tabs->addTab(htmlTab(), QStringLiteral(" HTML View "));
    m_tabs->addTab(sourceTab(), QStringLiteral(" Source "));
    m_tabs->setCurrentIndex(0);
    // Connected after the tabs are in place: adding the first tab already changes the current
    // index, and the slot needs m_source, which sourceTab creates last.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MessageWindow::fillSourceWhenShown);

    auto *close = new QPushButton(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    QApplication::restoreOverrideCursor();
}

// Members are destroyed before the base class deletes the child widgets, so the view would
// otherwise outlive the document it shows.
MessageWindow::~MessageWindow()
{
    // The view lets go of the document before the document goes.
    if (m_html)
        m_html->setDocument(nullptr);
}

// Builds the header fields, the plain text and the attachment group from top to bottom. It also
// sets m_list, m_save, m_type and m_size, which attachmentSelectionChanged works on later.
QWidget *MessageWindow::generalTab()
{
    auto *tab = new QWidget;
    auto *icon = new QLabel;
    icon->setPixmap(ViewerPictures::applicationPixmap(IconSize));
    icon->setFixedSize(IconSize, IconSize);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignLeft);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(2);
    fields->addRow(QStringLiteral("Sender:"), fieldLine(m_content.From()));
    fields->addRow(QStringLiteral("Subject:"), fieldLine(m_content.Subject()));
    fields->addRow(QStringLiteral("Sent:"), fieldLine(m_content.Sent()));
    // A message without a header notice gets no row at all, not an empty one.
    if (QWidget *notice = noticeLine(m_content.HeaderNotice(), m_headerNotice))
        fields->addRow(notice);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(fields, 1);

    auto *memo = new QPlainTextEdit;
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(m_content.Text());
    memo->setObjectName(QStringLiteral("memo"));

    m_list = new QListWidget;
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(IconSize, IconSize));
    // Static movement keeps the icons from being dragged about.
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWordWrap(true);
    m_list->setGridSize(QSize(96, 64));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setMaximumHeight(96);
    const QPixmap picture = ViewerPictures::attachmentPicture();
    // Items are added in the order of AttachmentRows and never sorted, so a list row is also the
    // attachment's index. attachmentSelectionChanged and SaveAttachment pass it on as such.
    for (const MessageContent::AttachmentRow &row : m_content.AttachmentRows()) {
        auto *item = new QListWidgetItem(QIcon(picture), row.name.isEmpty() ? QStringLiteral("(no name)") : row.name);
        item->setToolTip(QStringLiteral("%1\n%2 B").arg(row.contentType, ViewerFormats::SizeText(row.size)));
        m_list->addItem(item);
    }
    connect(m_list, &QListWidget::itemSelectionChanged, this, &MessageWindow::attachmentSelectionChanged);

    m_save = new QPushButton(QStringLiteral("Save attachment..."));
    // Nothing is selected at first; attachmentSelectionChanged switches the button from then on.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { SaveAttachment(); });
    m_type = fieldLine({}, QFrame::StyledPanel);
    m_size = fieldLine({}, QFrame::StyledPanel);
    m_size->setAlignment(Qt::AlignRight);
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_type, 2);
    saveRow->addWidget(m_size, 1);

    auto *group = new QGroupBox(QStringLiteral(" Attachments "));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    if (QWidget *notice = noticeLine(m_content.DamageNotice(), m_damageNotice))
        groupLayout->addWidget(notice);
    groupLayout->addLayout(saveRow);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(memo, 1);
    layout->addWidget(group);
    return tab;
}

// A warning line that says what is wrong with the message, its text in
// label; none when notice is empty.
QWidget *MessageWindow::noticeLine(const QString &notice, QLabel *&label)
{
    // label is left untouched here, so the member passed in keeps its earlier value when there is
    // no notice.
    if (notice.isEmpty())
        return nullptr;
    auto *line = new QWidget;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(NoticeIconSize, NoticeIconSize));
    label = new QLabel(notice);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    return line;
}

QWidget *MessageWindow::htmlTab()
{
    auto *tab = new QWidget;
    auto *browser = new MailBrowser;
    m_html = browser;
    // The view works on m_document itself, so pictures are asked for through
    // MailDocument::loadResource and its refusal of outside resources holds here. The window keeps
    // ownership, which is why the destructor has to detach it.
    m_html->setDocument(m_document.get());
    m_document->setMailHtml(m_content.Html());
    connect(m_html, &QTextBrowser::anchorClicked, this, &MessageWindow::LinkClicked);
    connect(m_html, &QTextBrowser::highlighted, this, &MessageWindow::linkHovered);

    m_linkStatus = fieldLine({}, QFrame::StyledPanel);
    auto *print = new QPushButton(QStringLiteral("Print..."));
    connect(print, &QPushButton::clicked, this, [this] { PrintMessage(); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_linkStatus, 1);
    bottom->addWidget(print);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_html, 1);
    layout->addLayout(bottom);
    return tab;
}

// The source is filled when its tab is first shown: laying out the lines
// of a message of megabytes takes longer than all the rest of the window.
// What it leaves out of lines too long to lay out is said under it.
QWidget *MessageWindow::sourceTab()
{
    m_source = new SourceView;
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_source, 1);
    if (QWidget *notice = noticeLine(m_content.SourceNotice(), m_sourceNotice))
        layout->addWidget(notice);
    return tab;
}

void MessageWindow::fillSourceWhenShown(int tabIndex)
{
    // The tab is recognised by holding m_source, not by a fixed index, so the order of the tabs
    // can change. The flag lets the text be filled only once; later visits keep the scroll
    // position and selection.
    if (m_sourceFilled || !m_tabs->widget(tabIndex)->isAncestorOf(m_source))
        return;
    m_sourceFilled = true;
    // The hourglass lasts until the function returns, which covers the slow filling below.
    const WaitCursor waiting;
    m_source->setPlainText(m_content.Source());
}

void MessageWindow::attachmentSelectionChanged()
{
    const int row = m_list->currentRow();
    // A list can keep a current row after its selection is gone, so both are tested.
    const bool selected = !m_list->selectedItems().isEmpty() && row >= 0;
    m_save->setEnabled(selected);
    if (!selected)
        return;
    const MessageContent::AttachmentRow attachment = m_content.AttachmentRows().value(row);
    m_type->setText(attachment.contentType);
    m_size->setText(ViewerFormats::SizeText(attachment.size) + QStringLiteral(" B"));
}

void MessageWindow::SaveAttachment()
{
    // The current row is -1 when the list has no current item, as with a mail without attachments.
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const QString proposed = UniqueFileName(CurrentFolder::path(), m_content.ProposedFileName(row));
    const QString path = Prompter::current().saveFile({QStringLiteral("All files (*)"), SaveDialogTitle, proposed, {}});
    // An empty path means no file was chosen, and nothing is written. Run calls the command before
    // it returns, so capturing row and path by reference holds.
    if (!path.isEmpty())
        ErrorBox::Run([&] { m_content.SaveAttachment(row, path); });
}

void MessageWindow::LinkClicked(const QUrl &url)
{
    // The policy judges the fully encoded form of the address. Only the answer Open hands the link
    // to the Opener; any other leaves it as text in the status line.
    const QString target = url.toString(QUrl::FullyEncoded);
    if (MessageContent::LinkPolicy(target) == MessageContent::LinkAction::Open) {
        (void)Opener::current().open(url);
        return;
    }
    m_linkStatus->setText(MessageContent::LinkStatusText(url.toString(), {}));
}

void MessageWindow::linkHovered(const QUrl &url)
{
    // The browser signals an empty address when the mouse leaves a link, which clears the line.
    if (url.isEmpty()) {
        m_linkStatus->clear();
        return;
    }
    // The signal carries only the address, so the link's title is looked up under the mouse. The
    // position must be in viewport coordinates, as cursorForPosition expects.
    const QPoint mouse = m_html->viewport()->mapFromGlobal(QCursor::pos());
    // The cast holds because htmlTab puts nothing but a MailBrowser into m_html.
    m_linkStatus->setText(
        MessageContent::LinkStatusText(url.toString(), static_cast<MailBrowser *>(m_html)->titleAt(mouse)));
    m_linkStatus->setCursorPosition(0);
}

void MessageWindow::PrintMessage()
{
    // The printer's own resolution is used; MessagePrinter converts its screen distances to it.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog ends here, before anything reaches the printer.
    if (Prompter::current().showModal(dialog) != QDialog::Accepted)
        return;
    // A chosen range of 2 to 3 prints just those pages. Otherwise the range is 1 to 9999, which
    // Print cuts down to the pages the document has.
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int from = range ? printer.fromPage() : 1;
    const int to = range ? printer.toPage() : MessagePrinter::LastPageOfAll;
    // Print throws when the device cannot be opened, and Run shows that in the box. The blackening
    // is done on a copy, so the view keeps its colours.
    ErrorBox::Run([&] {
        MessagePrinter::Print(*m_document,
                              {m_content.PrintSenderText(), m_content.PrintSubjectText(), m_content.PrintDateText()},
                              printer, from, to);
    });
}

void MessageWindow::ShowMessageWindow(const QByteArray &rawText, QWidget *parent)
{
    // The window lives on the stack, so the call must block until the dialog closes, which
    // showModal does before the window is destroyed.
    MessageWindow window(rawText, parent);
    // Centres the window over its parent: a top-level parent at 100,100 of 800 by 600 has its
    // centre at 499,399, and a window of 483 by 583 has its own at 241,291, so it moves to
    // 258,108. Without a parent the placing is left to the system.
    if (parent)
        window.move(parent->geometry().center() - window.rect().center());
    Prompter::current().showModal(window);
}
