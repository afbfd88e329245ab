#include "EditorMakers.h"

#include "EditorTable.h"
#include "FlashEditor.h"
#include "FormEditor.h"
#include "FormFieldWindow.h"
#include "GalleryEditor.h"
#include "GalleryItemWindow.h"
#include "HtmlCodeEditor.h"
#include "ImageEditor.h"
#include "SlideShowEditor.h"
#include "SlideWindow.h"
#include "TextEditor.h"
#include "TableEditor.h"
#include "VideoEditor.h"

void RegisterEditors()
{
    EditorTable::setMaker(QStringLiteral("TextObject"), ObjectEditorMaker<TextEditor>());
    EditorTable::setMaker(QStringLiteral("FlashObject"), ObjectEditorMaker<FlashEditor>());
    EditorTable::setMaker(QStringLiteral("VideoObject"), ObjectEditorMaker<VideoEditor>());
    EditorTable::setMaker(QStringLiteral("HTMLObject"), ObjectEditorMaker<HtmlCodeEditor>());
    EditorTable::setMaker(QStringLiteral("ImageObject"), ObjectEditorMaker<ImageEditor>());
    EditorTable::setMaker(QStringLiteral("TableObject"), ObjectEditorMaker<TableEditor>());
    EditorTable::setMaker(QStringLiteral("FormObject"), ObjectEditorMaker<FormEditor>());
    FormFieldDialog::setMaker([] { return std::make_unique<FormFieldWindow>(); });
    EditorTable::setMaker(QStringLiteral("SlideShowObject"), ObjectEditorMaker<SlideShowEditor>());
    EditorTable::setMaker(QStringLiteral("GalleryObject"), ObjectEditorMaker<GalleryEditor>());
    SlideDialog::setMaker([] { return std::make_unique<SlideWindow>(); });
    GalleryItemDialog::setMaker([] { return std::make_unique<GalleryItemWindow>(); });
}
