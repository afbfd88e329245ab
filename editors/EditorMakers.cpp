#include "EditorMakers.h"

#include "EditorTable.h"
#include "HtmlCodeEditor.h"

void RegisterEditors()
{
    EditorTable::setMaker(QStringLiteral("HTMLObject"), ObjectEditorMaker<HtmlCodeEditor>());
}
