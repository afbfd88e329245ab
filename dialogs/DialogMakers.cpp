#include "DialogMakers.h"

#include "EditorTable.h"
#include "IntroPageEditor.h"
#include "ReservedAreaEditor.h"
#include "TitleBarEditor.h"

void RegisterDialogs()
{
    EditorTable::setMaker(QStringLiteral("TitleBarStyle"), EditorTable::MakerOf<TitleBarEditor>());
    EditorTable::setMaker(QStringLiteral("ReservedArea"), ReservedAreaEditor::Maker());
    EditorTable::setMaker(QStringLiteral("IntroPage"), EditorTable::MakerOf<IntroPageEditor>());
}
