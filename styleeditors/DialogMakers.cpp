/*
 * Installs the factories through which the rest of the program opens its editors, so that code
 * asking for one needs only the registry and not the concrete class. Nothing is built here: a
 * maker creates its window when it is run. Table entries are found by their string key, so a key
 * has to match the one asked for exactly.
 */
#include "DialogMakers.h"

#include "BoxStyleEditor.h"
#include "EditorTable.h"
#include "IntroPageEditor.h"
#include "LevelMenuStyleEditor.h"
#include "LinkEditor.h"
#include "LinkEditorDialog.h"
#include "LinkStyleEditor.h"
#include "MainMenuStyleEditor.h"
#include "PageTransitionEditor.h"
#include "ReservedAreaEditor.h"
#include "ScrollbarStyleEditor.h"
#include "ScrollingTextDialog.h"
#include "ScrollingTextWindow.h"
#include "Site.h"
#include "SubMenuStyleEditor.h"
#include "TitleBarEditor.h"

void RegisterDialogs()
{
    LinkEditor::setMaker([] { return std::make_unique<LinkEditorDialog>(); });
    ScrollingTextDialog::setMaker([] { return std::make_unique<ScrollingTextWindow>(); });
    // The lambda names HostedEditor as its return type, so the new editor is handed over, with its
    // ownership, as the base type.
    EditorTable::setMaker(QStringLiteral("BoxStyle"), [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
        return std::make_unique<BoxStyleEditor>(site.RenderHost(), parent);
    });
    // The menu type is read when the maker runs, not at registration, so the editor gets the type
    // the site has at that moment.
    EditorTable::setMaker(QStringLiteral("MenuButtonStyle"),
                          [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
                              return std::make_unique<MainMenuStyleEditor>(site.MenuType(), site.RenderHost(), parent);
                          });
    EditorTable::setMaker(QStringLiteral("PageTransition"), EditorTable::MakerOf<PageTransitionEditor>());
    EditorTable::setMaker(QStringLiteral("MenuLevelStyle"), EditorTable::MakerOf<LevelMenuStyleEditor>());
    EditorTable::setMaker(QStringLiteral("SubMenuStyle"), EditorTable::MakerOf<SubMenuStyleEditor>());
    EditorTable::setMaker(QStringLiteral("ScrollbarStyle"), EditorTable::MakerOf<ScrollbarStyleEditor>());
    EditorTable::setMaker(QStringLiteral("LinkStyle"), EditorTable::MakerOf<LinkStyleEditor>());
    EditorTable::setMaker(QStringLiteral("TitleBarStyle"), EditorTable::MakerOf<TitleBarEditor>());
    EditorTable::setMaker(QStringLiteral("ReservedArea"), ReservedAreaEditor::Maker());
    EditorTable::setMaker(QStringLiteral("IntroPage"), EditorTable::MakerOf<IntroPageEditor>());
}
