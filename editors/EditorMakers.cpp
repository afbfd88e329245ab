/*
 * Ties each kind of page object to the editor that opens for it, by filling tables that are empty
 * of these editors until RegisterEditors() runs. Object kinds go into one shared table under their
 * class name as text, while each item dialog class holds a single maker of its own and so needs no
 * key.
 */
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
    // The text is the lookup key, so it has to match the kind's name letter for letter; the
    // compiler cannot catch a misspelt one.
    EditorTable::setMaker(QStringLiteral("TextObject"), EditorTable::MakerOf<TextEditor>());
    EditorTable::setMaker(QStringLiteral("FlashObject"), EditorTable::MakerOf<FlashEditor>());
    EditorTable::setMaker(QStringLiteral("VideoObject"), EditorTable::MakerOf<VideoEditor>());
    EditorTable::setMaker(QStringLiteral("HTMLObject"), EditorTable::MakerOf<HtmlCodeEditor>());
    EditorTable::setMaker(QStringLiteral("ImageObject"), EditorTable::MakerOf<ImageEditor>());
    EditorTable::setMaker(QStringLiteral("TableObject"), EditorTable::MakerOf<TableEditor>());
    EditorTable::setMaker(QStringLiteral("FormObject"), EditorTable::MakerOf<FormEditor>());
    // The lambda builds a new window at each call and hands its ownership to the caller.
    FormFieldDialog::setMaker([] { return std::make_unique<FormFieldWindow>(); });
    EditorTable::setMaker(QStringLiteral("SlideShowObject"), EditorTable::MakerOf<SlideShowEditor>());
    EditorTable::setMaker(QStringLiteral("GalleryObject"), EditorTable::MakerOf<GalleryEditor>());
    SlideDialog::setMaker([] { return std::make_unique<SlideWindow>(); });
    GalleryItemDialog::setMaker([] { return std::make_unique<GalleryItemWindow>(); });
}
