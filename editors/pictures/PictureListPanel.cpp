/*
 * Runs the picture list of an editor: a tree view over PictureListModel, five buttons and a framed
 * preview. A button's handler gives the model the chosen row and passes the row it returns to
 * selectRow, which ends in itemClicked, where the buttons and the preview are brought up to date.
 * A file read while the list is filled or added to is kept by readAhead, so that one reading
 * serves both the small picture and the next preview. Changes of the selection made in the view
 * itself reach itemClicked through the selection model's signal.
 */
#include "PictureListPanel.h"

#include "CommonDialogs.h"
#include "ErrorLog.h"
#include "ErrorWords.h"
#include "ImageSurface.h"
#include "ImagingView.h"
#include "PictureItems.h"
#include "PictureListModel.h"
#include "PictureRoutines.h"
#include "PreviewSource.h"
#include "Prompter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "StyleEditorControls.h"
#include "ThumbnailLoader.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QBuffer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>

namespace {

using namespace StyleEditorControls;

// Places in twips of the editor (the panels begin 525 twips down).
const QRect captionTwips(120, 1185, 3255, 255);
const QRect listTwips(120, 1470, 3255, 4515);
// The buttons start 120 twips right of the list, which ends at 120 + 3255 = 3375. Their tops leave
// 90 twips within a pair (1470 + 330 = 1800, then 1890) and 210 between groups (1890 + 330 = 2220,
// then 2430).
constexpr int ButtonLeft = 3495;
constexpr int ButtonWidth = 1275;
constexpr int ButtonHeight = 330;
constexpr int AddTop = 1470;
constexpr int RemoveTop = 1890;
constexpr int UpTop = 2430;
constexpr int DownTop = 2850;
constexpr int SettingsTop = 3390;

// The picture stands inside the frame: 120 twips from its sides, 240 from
// its top (under the caption) and 120 from its bottom.
constexpr int PictureInsetX = 120;
constexpr int PictureInsetTop = 240;
// The sums of the insets on opposite sides, 120 + 120 and 240 + 120; they have to change together
// with the insets themselves.
constexpr int PictureInsetsWidth = 240;
constexpr int PictureInsetsHeight = 360;
// The preview needs no more pixels than its frame has.
constexpr int PreviewBound = 640;

const QString PicturePatterns = QStringLiteral("*.bmp;*.dib;*.jpg;*.gif;*.pcx;*.png;*.rle;*.tga;*.wpg");

QxButton *listButton(QWidget &parent, const QString &caption, const QString &name, int top)
{
    return ListButton(parent, caption, name, QRect(ButtonLeft, top, ButtonWidth, ButtonHeight));
}

// The small picture of the list made from a reading of a picture file.
QImage thumbnailOf(const PictureFileRead &read)
{
    // QBuffer wants a pointer to a byte array that is not const, and read is const. The copy
    // shares its data with the original, so the file's bytes are not duplicated.
    QByteArray bytes = read.bytes;
    QBuffer content(&bytes);
    content.open(QIODevice::ReadOnly);
    return ThumbnailLoader::MakeThumbnailOf(content, read.header, PictureListModel::ThumbnailSize);
}

} // namespace

PictureListPanel::PictureListPanel(QWidget &panel, const QRect &frameTwips, QObject *parent)
    : QObject(parent)
    , m_frame(frameTwips)
    , m_model(new PictureListModel(this))
    , m_list(new QTreeView(&panel))
    , m_add(listButton(panel, QStringLiteral("Aggiungi..."), QStringLiteral("qxbAdd"), AddTop))
    , m_remove(listButton(panel, QStringLiteral("Rimuovi"), QStringLiteral("qxbDel"), RemoveTop))
    , m_up(listButton(panel, QStringLiteral("Sposta sopra"), QStringLiteral("qxbUp"), UpTop))
    , m_down(listButton(panel, QStringLiteral("Sposta sotto"), QStringLiteral("qxbDown"), DownTop))
    , m_settings(listButton(panel, QStringLiteral("Proprietà..."), QStringLiteral("qxbSettings"), SettingsTop))
    , m_preview(new ImagingView(&panel))
{
    auto *caption = new QLabel(QStringLiteral("Lista di immagini da visualizzare:"), &panel);
    caption->setGeometry(TwipsToPixels(captionTwips));
    DrawFrame(panel, m_frame, QStringLiteral("Anteprima"));

    m_list->setObjectName(QStringLiteral("lvwList"));
    m_list->setModel(m_model);
    m_list->setHeaderHidden(true);
    MakeRowList(*m_list);
    m_list->setIconSize(PictureListModel::ThumbnailSize);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setGeometry(TwipsToPixels(listTwips));
    m_list->installEventFilter(this);
    // Connected after setModel, which gives the view a new selection model; a connection to an
    // earlier one would never fire.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PictureListPanel::itemClicked);
    connect(m_list, &QTreeView::doubleClicked, this, [this] {
        // A double click obeys the same rule as the button, so it does nothing while
        // "Proprietà..." is disabled.
        if (m_settings->Enabled())
            Properties();
    });

    m_preview->setObjectName(QStringLiteral("ippPreview"));
    m_preview->setDisplayMode(ImagingView::DisplayMode::Fitted);
    m_preview->setVisible(false);

    // The state for no chosen entry, as ButtonsFor(-1) gives it; "Aggiungi..." is left out because
    // it does not depend on the selection.
    for (QxButton *each : {m_remove, m_up, m_down, m_settings})
        each->setState(QxButton::DisabledState);
    connect(m_add, &QxButton::Click, this, &PictureListPanel::AddPictures);
    connect(m_remove, &QxButton::Click, this, &PictureListPanel::RemovePicture);
    connect(m_up, &QxButton::Click, this, &PictureListPanel::MoveUp);
    connect(m_down, &QxButton::Click, this, &PictureListPanel::MoveDown);
    connect(m_settings, &QxButton::Click, this, &PictureListPanel::Properties);
}

PictureListPanel::~PictureListPanel() = default;

void PictureListPanel::setItems(std::unique_ptr<PictureItems> items)
{
    // The entry chosen first is read once, for its small picture and its
    // preview, before the others' small pictures are asked for.
    if (items->count() > 0)
        readAhead(items->fileName(0));
    // readAhead has already marked the first path as asked for, so the model requests small
    // pictures for the other paths alone.
    m_model->setItems(std::move(items));
    selectRow(count() > 0 ? 0 : -1);
    m_list->setFocus();
}

void PictureListPanel::readAhead(const QString &path, PictureFileRead read)
{
    // The small picture has to be made before read is moved into the member below. One reading is
    // held at a time, so a later call replaces it.
    m_model->provide(path, thumbnailOf(read));
    m_readAheadFile = path;
    m_readAhead = std::move(read);
}

void PictureListPanel::readAhead(const QString &path)
{
    readAhead(path, ReadPictureFile(path));
}

int PictureListPanel::count() const
{
    return m_model->count();
}

int PictureListPanel::SelectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PictureListPanel::selectRow(int row)
{
    QItemSelectionModel &selection = *m_list->selectionModel();
    {
        // One click at the end, not one for each step of the change.
        const QSignalBlocker quiet(&selection);
        // A row out of range, such as the -1 the model returns for an empty list, clears the
        // selection.
        if (row < 0 || row >= count()) {
            selection.clear();
        } else {
            const QModelIndex at = m_model->index(row);
            selection.setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_list->scrollTo(at);
        }
    }
    // With the selection's signals blocked the view was not told of the change, so it is repainted
    // by hand.
    m_list->viewport()->update();
    // Called even when the row number is the same as before: after row 0 of three is removed, row
    // 0 is chosen again but stands for another file.
    itemClicked();
}

void PictureListPanel::itemClicked()
{
    setButtons();
    const int row = SelectedRow();
    // An empty path makes ShowItemPreview take the old picture away.
    ShowItemPreview(row < 0 ? QString() : m_model->items().fileName(row));
}

void PictureListPanel::setButtons()
{
    SetListButtons(m_model->ButtonsFor(SelectedRow()), *m_remove, *m_up, *m_down, *m_settings);
}

// ---------------------------------------------------------------- buttons

void PictureListPanel::AddPictures()
{
    if (!m_model->hasItems())
        return;
    // The filter is a description and its patterns, each closed by a null character.
    const QString filter = GetResText(PictureFilesText) + QChar(0) + PicturePatterns + QChar(0);
    const QStringList chosen = ShowOpenFilesDialog(filter, GetResText(ChooseTitleText));
    if (chosen.isEmpty())
        return;
    const QStringList readable = ReadablePictures(chosen);
    if (readable.isEmpty())
        return;
    // Add returns the row of the last new picture, whose reading ReadablePictures left in
    // m_readAhead, so the preview shown here does not read the file again.
    selectRow(m_model->Add(readable, SelectedRow()));
    m_list->setFocus();
}

QStringList PictureListPanel::ReadablePictures(const QStringList &paths)
{
    const WaitCursor busy;
    QStringList readable;
    QStringList refusals;
    for (const QString &path : paths) {
        PictureFileRead read = ReadPictureFile(path);
        if (const std::optional<QString> refusal = ErrorWords::PictureRefusal(path, read.error)) {
            refusals << *refusal;
            // A refused file is left out and the others are still added; the refusals are gathered
            // into one message after the loop.
            continue;
        }
        readable << path;
        // Each readable file gets its small picture here, but replaces the reading held for the
        // one before, so the last one's remains.
        readAhead(path, std::move(read));
    }
    if (!refusals.isEmpty())
        Prompter::current().warn(refusals.join(QStringLiteral("\n\n")));
    return readable;
}

void PictureListPanel::RemovePicture()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    selectRow(m_model->Remove(row));
    m_list->setFocus();
}

void PictureListPanel::MoveUp()
{
    const int row = SelectedRow();
    if (row <= 0)
        return;
    // The chosen item keeps its file, so when its picture is already shown ShowItemPreview returns
    // at once and just the buttons change.
    selectRow(m_model->MoveUp(row));
    m_list->setFocus();
}

void PictureListPanel::MoveDown()
{
    const int row = SelectedRow();
    // Covers the last row, and also an empty list, where SelectedRow gives -1.
    if (row < 0 || row >= count() - 1)
        return;
    selectRow(m_model->MoveDown(row));
    m_list->setFocus();
}

void PictureListPanel::Properties()
{
    const int row = SelectedRow();
    if (row < 0 || !m_properties)
        return;
    // The callback edits the item in place and returns true when something may have changed; the
    // row then has its text drawn again.
    if (m_properties(row))
        m_model->refreshRow(row);
}

// ---------------------------------------------------------------- preview

void PictureListPanel::ShowItemPreview(const QString &file)
{
    // m_shown is empty while nothing is shown, so clearing an empty preview also ends here.
    if (file == m_shown)
        return;
    const WaitCursor busy;
    m_preview->setVisible(false);
    // Redrawing stays off until the new picture and its place are both set; each way out below has
    // to turn it on again.
    m_preview->setRedraw(false);
    m_preview->Clear();
    m_shown.clear();
    PreviewSource source;
    // The test for an empty path matters, since m_readAheadFile is empty too when no reading is
    // held.
    const bool readAlready = !file.isEmpty() && file == m_readAheadFile;
    // A file whose small picture failed is no picture either: it is not read
    // a second time to tell, only named in the error log.
    const bool failed = !readAlready && m_model->hasThumbnail(file) && m_model->thumbnail(file).isNull();
    if (failed)
        WriteLog(QStringLiteral("PictureListPanel.preview: ") + file + QStringLiteral(" - no picture"));
    // Three cases: a held reading is used as it is, an empty path or a known failure loads
    // nothing, and otherwise the file is read now. A small picture still on the way does not count
    // as a failure.
    const bool loaded = readAlready ? source.load(file, m_readAhead, PreviewBound)
                                    : !file.isEmpty() && !failed && source.load(file, PreviewBound);
    // The reading is dropped whether it was used or not, so a whole file's bytes are not kept
    // after the selection has moved on.
    m_readAheadFile.clear();
    m_readAhead = {};
    if (!loaded) {
        m_preview->setRedraw(true);
        return;
    }
    const QSize original = source.originalSize();
    FitRect fitted;
    // Fitted from the original size and not from the picture reduced to PreviewBound, so that
    // reduction does not alter the place. In a frame 3000 twips wide, 3000 - 240 = 2760 are left
    // for the picture.
    FitPicture(qint32(original.width()) * TwipsPerPixel, qint32(original.height()) * TwipsPerPixel,
               static_cast<qint16>(m_frame.width() - PictureInsetsWidth),
               static_cast<qint16>(m_frame.height() - PictureInsetsHeight), fitted);
    const QRect place(m_frame.left() + PictureInsetX + fitted.Left, m_frame.top() + PictureInsetTop + fitted.Top,
                      fitted.Width, fitted.Height);
    m_preview->setGeometry(TwipsToPixels(place));
    m_preview->surface().PictureObject(source.picture());
    m_preview->setRedraw(true);
    m_preview->Refresh();
    m_preview->setVisible(true);
    // Set only on success: after a failure m_shown stays empty, and choosing the same file again
    // goes through the whole path once more.
    m_shown = file;
}

// ------------------------------------------------------------------- keys

bool PictureListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (m_remove->Enabled())
                RemovePicture();
            // A plain Delete is swallowed even while "Rimuovi" is disabled, so the tree view never
            // sees it; with a modifier held it goes on as usual.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
