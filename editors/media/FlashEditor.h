#pragma once

#include "FlashObject.h"
#include "MediaEditor.h"

// The editor of a Flash animation on a page: its ".swf" file, its width and
// height, and the preview (MediaEditor).  The object has content when it
// names a file.
class FlashEditor : public MediaEditor
{
    Q_OBJECT
public:
    FlashEditor(Site &site, QWidget *parent);

protected:
    std::unique_ptr<PageObject> NewObject() const override;
    void LoadControls() override;
    bool StoreControls() override;

    // What the build asks of an animation (MediaFileJudge).
    int FileRefusal(const QString &file) const override;

    // The animation's player at the preview's size.
    QString PreviewSnippet(const QString &file) const override;
    QString PreviewKind(const QString &file) const override;
    int PlayerHeight(const QString &file) const override;
    // No player of Flash exists: the framed box says so.
    QString PreviewNote() const override;

private:
    FlashObject &copy() const { return static_cast<FlashObject &>(workingCopy()); }
};
