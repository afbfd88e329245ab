#include "DialogMakers.h"

#include "LinkEditor.h"
#include "LinkEditorDialog.h"
#include "ScrollingTextDialog.h"
#include "ScrollingTextWindow.h"

void RegisterDialogs()
{
    LinkEditor::setMaker([] { return std::make_unique<LinkEditorDialog>(); });
    ScrollingTextDialog::setMaker([] { return std::make_unique<ScrollingTextWindow>(); });
}
