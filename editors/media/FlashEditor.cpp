/*
 * Supplies what MediaEditor needs for a Flash animation: the labels and file filter, a new object,
 * the exchange between controls and working copy, and the preview's texts and height. LoadControls
 * and StoreControls mirror each other over file name, width and height, so a field added to one
 * belongs in the other.
 */
#include "FlashEditor.h"

#include "CommonDialogs.h"
#include "MediaFileJudge.h"
#include "MediaPreview.h"
#include "UiTexts.h"

namespace {

constexpr int DialogTitle = 3010;
constexpr int FlashFiles = 3011;

MediaEditor::Setup flashSetup()
{
    return {QStringLiteral("Animazione Flash:"), QStringLiteral("Flash"), QStringLiteral("lblAniMaxWidth"),
            DialogTitle, FileFilter({{GetResText(FlashFiles), QStringLiteral("*.swf")}})};
}

} // namespace

FlashEditor::FlashEditor(Site &site, QWidget *parent)
    : MediaEditor(site, FlashObject::TypeCode, flashSetup(), parent)
{
}

std::unique_ptr<PageObject> FlashEditor::NewObject() const
{
    return std::make_unique<FlashObject>();
}

void FlashEditor::LoadControls()
{
    loadMedia(copy().FileName(), copy().Width(), copy().Height());
}

bool FlashEditor::StoreControls()
{
    // All three values are written before the name is tested, so an empty name also reaches the
    // working copy, and only the result tells of it.
    copy().setFileName(FileName());
    copy().setWidth(static_cast<qint16>(widthValue()));
    copy().setHeight(static_cast<qint16>(heightValue()));
    return !FileName().isEmpty();
}

int FlashEditor::FileRefusal(const QString &file) const
{
    return MediaFileJudge::FlashRefusal(file);
}

QString FlashEditor::PreviewSnippet(const QString &file) const
{
    return MediaPreview::FlashSnippet(file);
}

QString FlashEditor::PreviewKind(const QString &) const
{
    return QStringLiteral("Animazione Flash");
}

int FlashEditor::PlayerHeight(const QString &) const
{
    return MediaPreview::Height;
}

QString FlashEditor::PreviewNote() const
{
    return QStringLiteral("Nessun lettore disponibile per Flash");
}
