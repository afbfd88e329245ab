/*
 * Edits a video or sound object with MediaEditor's controls and two check boxes of its own.
 * LoadControls fills them from the working copy and StoreControls writes them back; in between,
 * the preview methods read the boxes and not the copy, so the preview follows options that are not
 * stored yet. Whether MediaPreview takes the file for a sound decides the own size, the preview's
 * kind and whether the height can be edited.
 */
#include "VideoEditor.h"

#include "CommonDialogs.h"
#include "MediaFileJudge.h"
#include "MediaPreview.h"
#include "NumberBox.h"
#include "UiTexts.h"
#include "VideoFrameSize.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

constexpr int DialogTitle = 3019;
constexpr int VideoFiles = 3020;
constexpr int SoundFiles = 3021;

// Places in twips.
const QRect loopTwips(0, 3420, 4440, 285);
const QRect controlsTwips(0, 3765, 4440, 285);

MediaEditor::Setup videoSetup()
{
    return {QStringLiteral("File video/suono:"), QStringLiteral("Video"), QStringLiteral("lblVideoMaxWidth"),
            DialogTitle,
            FileFilter({{GetResText(VideoFiles),
                         QStringLiteral("*.avi;*.wmv;*.mpg;*.mov;*.qt;*.mp2;*.mpa;*.mp4;*.m4v;*.webm;*.ogv;")},
                        {GetResText(SoundFiles), QStringLiteral("*.wav;*.mp3;*.wma;*.mid;*.m4a;*.ogg;*.oga;")}})};
}

} // namespace

VideoEditor::VideoEditor(Site &site, QWidget *parent)
    : MediaEditor(site, VideoObject::TypeCode, videoSetup(), parent)
    , m_loop(new QCheckBox(QStringLiteral("Riavvia al termine"), this))
    , m_controls(new QCheckBox(QStringLiteral("Visualizza barra controlli"), this))
{
    m_loop->setObjectName(QStringLiteral("chkDoLoop"));
    place(*m_loop, loopTwips);
    m_controls->setObjectName(QStringLiteral("chkShowControls"));
    place(*m_controls, controlsTwips);
    // Qt sends clicked for the user's clicks but not for setChecked(), so LoadControls can fill
    // the boxes without refreshing a preview.
    connect(m_loop, &QCheckBox::clicked, this, &VideoEditor::optionClicked);
    connect(m_controls, &QCheckBox::clicked, this, &VideoEditor::optionClicked);
    setTabOrder(&heightBox().box(), m_loop);
    setTabOrder(m_loop, m_controls);
}

std::unique_ptr<PageObject> VideoEditor::NewObject() const
{
    return std::make_unique<VideoObject>();
}

void VideoEditor::LoadControls()
{
    loadMedia(copy().FileName(), copy().Width(), copy().Height());
    m_loop->setChecked(copy().DoLoop());
    m_controls->setChecked(copy().ShowControls());
}

bool VideoEditor::StoreControls()
{
    copy().setFileName(FileName());
    // The cast keeps 16 bits, so the boxes' values must not exceed 32767.
    copy().setWidth(static_cast<qint16>(widthValue()));
    copy().setHeight(static_cast<qint16>(heightValue()));
    copy().setDoLoop(m_loop->isChecked());
    copy().setShowControls(m_controls->isChecked());
    // The fields are already stored when this answers false for an empty file name.
    return !FileName().isEmpty();
}

int VideoEditor::FileRefusal(const QString &file) const
{
    return MediaFileJudge::VideoRefusal(file);
}

std::optional<QSize> VideoEditor::OwnSize(const QString &file) const
{
    // A sound is answered before any header is looked at.
    if (MediaPreview::IsSound(file))
        return std::nullopt;
    return VideoFrameSize::Of(file);
}

void VideoEditor::optionClicked()
{
    // With no preview shown nothing is lost: the next one reads the boxes itself.
    if (PreviewShown())
        UpdatePreview();
}

QString VideoEditor::PreviewSnippet(const QString &file) const
{
    return MediaPreview::VideoSnippet(file, m_loop->isChecked(), m_controls->isChecked());
}

QString VideoEditor::PreviewKind(const QString &file) const
{
    if (!MediaPreview::IsSound(file))
        return QStringLiteral("Video");
    return m_controls->isChecked() ? QStringLiteral("Suono") : QStringLiteral("Suono senza barra controlli");
}

int VideoEditor::PlayerHeight(const QString &file) const
{
    return MediaPreview::VideoPlayerHeight(file, m_controls->isChecked());
}

std::optional<PreviewPlayer::Media> VideoEditor::PreviewMedia(const QString &file) const
{
    // The values follow the order of Media's fields: file, loop, controls, size.
    return PreviewPlayer::Media{file, m_loop->isChecked(), m_controls->isChecked(),
                                QSize(MediaPreview::Width, PlayerHeight(file))};
}

void VideoEditor::BeforePreview()
{
    // Leaving out user input keeps a second click from starting another preview inside this one;
    // those clicks wait in the queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void VideoEditor::PreviewBuilding(const QString &file)
{
    heightBox().setEnabled(!MediaPreview::IsSound(file));
}
