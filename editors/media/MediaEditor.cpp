/*
 * Builds the controls the media editors share and keeps the file box, the sizes and the preview in
 * step. A chosen or typed path goes through takeFile, which accepts it only when the derived
 * editor's FileRefusal returns 0, then refits the sizes if the file tells its own and rebuilds the
 * preview. UpdatePreview reads the path back from the box, so the box has to be filled before it
 * runs. Whether the browser is hidden is the only record of a preview being up, and the failure
 * handler relies on it.
 */
#include "MediaEditor.h"

#include "AppFolders.h"
#include "CommonDialogs.h"
#include "ErrorWords.h"
#include "FileRoutines.h"
#include "MediaPlaceholder.h"
#include "MediaPreview.h"
#include "NumberBox.h"
#include "PreviewView.h"
#include "Prompter.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places in twips.
const QRect fileLabelTwips(0, 1140, 4440, 255);
const QRect fileBoxTwips(0, 1410, 3960, 315);
const QRect chooseTwips(4020, 1395, 420, 345);
const QRect sizeFrameTwips(0, 1950, 4440, 1275);
const QRect widthLabelTwips(240, 2355, 1080, 255);
const QRect widthBoxTwips(1380, 2310, 900, 315);
const QRect maxWidthTwips(2400, 2355, 1920, 255);
const QRect heightLabelTwips(240, 2790, 1080, 255);
const QRect heightBoxTwips(1380, 2745, 900, 315);
const QRect previewBoxTwips(4800, 1125, 3000, 285);
const QRect previewFrameTwips(4740, 1440, 4335, 3675);
// At 96 dpi a pixel is 15 twips, so 4215 x 3555 is 281 x 237 pixels: MediaPreview::Width and
// Height. The two must change together, or the player no longer fills the view.
const QRect browserTwips(4800, 1500, 4215, 3555);

} // namespace

// The placeholder and the player are children of the browser, so they are placed in its
// coordinates and vanish with it. Members are initialised in the order of their declaration, so
// m_browser must stay declared before both.
MediaEditor::MediaEditor(Site &site, qint32 objType, const Setup &setup, QWidget *parent)
    : ObjectEditor(site, objType, parent)
    , m_setup(setup)
    , m_fileLabel(new QLabel(setup.fileLabel, this))
    , m_file(new PathBox(this))
    , m_choose(new QPushButton(QStringLiteral("..."), this))
    , m_width(new NumberBox(QStringLiteral("Width"), this))
    , m_height(new NumberBox(QStringLiteral("Height"), this))
    , m_maxWidth(new QLabel(this))
    , m_preview(new QCheckBox(QStringLiteral("Anteprima"), this))
    , m_browser(new PreviewView(this))
    , m_placeholder(new MediaPlaceholder(m_browser))
    , m_player(PreviewPlayer::create(m_browser))
{
    place(*m_fileLabel, fileLabelTwips);
    m_file->setObjectName(QStringLiteral("txtObj") + setup.name);
    place(*m_file, fileBoxTwips);
    m_fileLabel->setBuddy(m_file);
    connect(m_file, &PathBox::cleared, this, &MediaEditor::UpdatePreview);
    m_file->takeTypedPaths();
    connect(m_file, &PathBox::pathTyped, this, &MediaEditor::takeFile);

    m_choose->setObjectName(QStringLiteral("cmdObj") + setup.name);
    m_choose->setToolTip(QStringLiteral("Scegli..."));
    place(*m_choose, chooseTwips);
    connect(m_choose, &QPushButton::clicked, this, &MediaEditor::chooseFile);

    DrawFrame(*this, sizeFrameTwips, QStringLiteral("Dimensioni (pixel)"));
    auto *widthLabel = new QLabel(QStringLiteral("Larghezza:"), this);
    place(*widthLabel, widthLabelTwips);
    widthLabel->setBuddy(&m_width->box());
    place(*m_width, widthBoxTwips);
    m_width->setRange(MediaPreview::MinSize, MediaPreview::MaxSize);
    m_maxWidth->setObjectName(setup.maxWidthLabel);
    place(*m_maxWidth, maxWidthTwips);
    auto *heightLabel = new QLabel(QStringLiteral("Altezza:"), this);
    place(*heightLabel, heightLabelTwips);
    heightLabel->setBuddy(&m_height->box());
    place(*m_height, heightBoxTwips);
    m_height->setRange(MediaPreview::MinSize, MediaPreview::MaxSize);

    m_preview->setObjectName(QStringLiteral("chkPreview"));
    place(*m_preview, previewBoxTwips);
    // clicked is not emitted by setChecked, so code that ticks the box itself has to call
    // UpdatePreview.
    connect(m_preview, &QCheckBox::clicked, this, &MediaEditor::UpdatePreview);
    DrawFrame(*this, previewFrameTwips, QString());
    m_browser->setObjectName(QStringLiteral("wbrBrowser"));
    place(*m_browser, browserTwips);
    m_browser->hide();
    // A file that cannot be played shows the framed box, as where no player
    // exists: the preview tells nothing more.
    connect(m_player, &PreviewPlayer::failed, this, [this] {
        // Stopping comes first, so that the player is out of the way of the box. The check keeps a
        // failure from putting up a box once the preview is hidden.
        m_player->stop();
        if (PreviewShown())
            showPlaceholder();
    });

    setTabOrder(m_file, m_choose);
    setTabOrder(m_choose, &m_width->box());
    setTabOrder(&m_width->box(), &m_height->box());
}

// Only fills the controls: the path is not judged by FileRefusal here, and no preview is built.
void MediaEditor::loadMedia(const QString &fileName, int width, int height)
{
    m_file->setText(fileName);
    showSizes(MediaPreview::FitToAllowance(width, height, ContentWidth()));
}

void MediaEditor::showSizes(const MediaPreview::Sizes &sizes)
{
    m_height->setValue(sizes.height);
    // The limit goes in before the value, so that the value meets the new range and not the one an
    // earlier file left. The height box keeps the range from the constructor.
    m_width->setRange(MediaPreview::MinSize, sizes.maxWidth);
    m_width->setValue(sizes.width);
    m_width->setEnabled(sizes.widthEnabled);
    m_maxWidth->setText(QStringLiteral("(max %1 pixel)").arg(sizes.maxWidth));
}

QString MediaEditor::FileName() const
{
    return m_file->text();
}

int MediaEditor::widthValue() const
{
    return m_width->value();
}

int MediaEditor::heightValue() const
{
    return m_height->value();
}

// isHidden tells only whether the view itself was hidden; isVisible would also be false while the
// editor's window is not yet shown.
bool MediaEditor::PreviewShown() const
{
    return !m_browser->isHidden();
}

void MediaEditor::BeforePreview()
{
}

void MediaEditor::PreviewBuilding(const QString &)
{
}

QString MediaEditor::PreviewNote() const
{
    return QString();
}

std::optional<PreviewPlayer::Media> MediaEditor::PreviewMedia(const QString &) const
{
    return std::nullopt;
}

std::optional<QSize> MediaEditor::OwnSize(const QString &) const
{
    return std::nullopt;
}

void MediaEditor::chooseFile()
{
    const QString chosen = ShowOpenDialog(m_setup.filter, GetResText(m_setup.dialogTitle));
    if (!chosen.isEmpty())
        takeFile(chosen);
}

void MediaEditor::takeFile(const QString &file)
{
    // Said now rather than at the next Test's build report; the file
    // before stays.
    if (const int error = FileRefusal(file); error != 0) {
        Prompter::current().warn(ErrorWords::FileNotLoaded(file, error));
        return;
    }
    // From here the file counts as taken. One without a size of its own leaves the size boxes as
    // they were.
    m_file->setText(file);
    if (const std::optional<QSize> own = OwnSize(file))
        showSizes(MediaPreview::FitOwnSize(*own, ContentWidth()));
    UpdatePreview();
}

void MediaEditor::UpdatePreview()
{
    // Runs even when the preview ends up hidden, unlike PreviewBuilding, which is reached only
    // after the checks below.
    BeforePreview();
    const QString file = FileName();
    if (!m_preview->isChecked() || file.isEmpty() || !FileExists(file)) {
        hidePreview();
        return;
    }
    PreviewBuilding(file);
    m_browser->showPage(MediaPreview::Page(PreviewSnippet(file)), PreviewView::Load::Navigate);
    // Shown before the player starts: the failure handler ignores a failure while the view is
    // hidden, even one reported from within play.
    m_browser->show();
    const std::optional<PreviewPlayer::Media> media = PreviewMedia(file);
    // An error page stands alone, without player or box; a page without media gets the box;
    // otherwise the player runs. showsError is asked after showPage because it depends on that
    // page's outcome.
    if (m_browser->showsError() || !media) {
        m_player->stop();
        if (m_browser->showsError())
            m_placeholder->hide();
        else
            showPlaceholder();
        return;
    }
    // Hidden before play and not after it, so that a box put up by a failure during play stays.
    m_placeholder->hide();
    m_player->play(*media);
}

void MediaEditor::showPlaceholder()
{
    // Read from the box because the failure handler has no path to pass.
    const QString file = FileName();
    m_placeholder->showFor(PreviewKind(file), PreviewNote(), file, MediaPreview::Width, PlayerHeight(file));
}

void MediaEditor::hidePreview()
{
    m_player->stop();
    m_placeholder->hide();
    // Going back to the blank page keeps the last file's page from staying loaded in the hidden
    // view.
    m_browser->Navigate(AppFolders::programResource(QStringLiteral("_blank.html")));
    m_browser->hide();
}
