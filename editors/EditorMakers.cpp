#include "EditorMakers.h"

#include "EditorTable.h"
#include "FlashEditor.h"
#include "HtmlCodeEditor.h"
#include "ImageEditor.h"
#include "TextEditor.h"
#include "VideoEditor.h"

void RegisterEditors()
{
    EditorTable::setMaker(QStringLiteral("TextObject"), ObjectEditorMaker<TextEditor>());
    EditorTable::setMaker(QStringLiteral("FlashObject"), ObjectEditorMaker<FlashEditor>());
    EditorTable::setMaker(QStringLiteral("VideoObject"), ObjectEditorMaker<VideoEditor>());
    EditorTable::setMaker(QStringLiteral("HTMLObject"), ObjectEditorMaker<HtmlCodeEditor>());
    EditorTable::setMaker(QStringLiteral("ImageObject"), ObjectEditorMaker<ImageEditor>());
}
