#include "DialogMakers.h"

#include "EditorTable.h"
#include "LevelMenuStyleEditor.h"
#include "LinkStyleEditor.h"
#include "PageTransitionEditor.h"
#include "ScrollbarStyleEditor.h"
#include "SubMenuStyleEditor.h"

void RegisterDialogs()
{
    EditorTable::setMaker(QStringLiteral("PageTransition"), EditorTable::MakerOf<PageTransitionEditor>());
    EditorTable::setMaker(QStringLiteral("MenuLevelStyle"), EditorTable::MakerOf<LevelMenuStyleEditor>());
    EditorTable::setMaker(QStringLiteral("SubMenuStyle"), EditorTable::MakerOf<SubMenuStyleEditor>());
    EditorTable::setMaker(QStringLiteral("ScrollbarStyle"), EditorTable::MakerOf<ScrollbarStyleEditor>());
    EditorTable::setMaker(QStringLiteral("LinkStyle"), EditorTable::MakerOf<LinkStyleEditor>());
}
