/*
 * Hands LinkEditor, ScrollingTextDialog and EditorTable the makers of their concrete windows,
 * EditorTable's being filed under a text key. The lambdas build a window when called, not here, so
 * RegisterDialogs must run before a maker is needed.
 */
#include "DialogMakers.h"

#include "EditorTable.h"
#include "IntroPageEditor.h"
#include "LinkEditor.h"
#include "LinkEditorDialog.h"
#include "ReservedAreaEditor.h"
#include "ScrollingTextDialog.h"
#include "ScrollingTextWindow.h"
#include "TitleBarEditor.h"

void RegisterDialogs()
{
    LinkEditor::setMaker([] { return std::make_unique<LinkEditorDialog>(); });
    ScrollingTextDialog::setMaker([] { return std::make_unique<ScrollingTextWindow>(); });
    EditorTable::setMaker(QStringLiteral("TitleBarStyle"), EditorTable::MakerOf<TitleBarEditor>());
    EditorTable::setMaker(QStringLiteral("ReservedArea"), ReservedAreaEditor::Maker());
    EditorTable::setMaker(QStringLiteral("IntroPage"), EditorTable::MakerOf<IntroPageEditor>());
}
