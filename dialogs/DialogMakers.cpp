#include "DialogMakers.h"

#include "BoxStyleEditor.h"
#include "EditorTable.h"
#include "LinkEditor.h"
#include "LinkEditorDialog.h"
#include "MainMenuStyleEditor.h"
#include "ScrollingTextDialog.h"
#include "ScrollingTextWindow.h"
#include "Site.h"

void RegisterDialogs()
{
    LinkEditor::setMaker([] { return std::make_unique<LinkEditorDialog>(); });
    ScrollingTextDialog::setMaker([] { return std::make_unique<ScrollingTextWindow>(); });
    EditorTable::setMaker(QStringLiteral("BoxStyle"), [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
        return std::make_unique<BoxStyleEditor>(site.RenderHost(), parent);
    });
    EditorTable::setMaker(QStringLiteral("MenuButtonStyle"),
                          [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
                              return std::make_unique<MainMenuStyleEditor>(site.MenuType(), site.RenderHost(), parent);
                          });
}
