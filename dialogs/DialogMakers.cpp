#include "DialogMakers.h"

#include "BoxStyleEditor.h"
#include "EditorTable.h"
#include "MainMenuStyleEditor.h"
#include "Site.h"

void RegisterDialogs()
{
    EditorTable::setMaker(QStringLiteral("BoxStyle"), [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
        return std::make_unique<BoxStyleEditor>(site.RenderHost(), parent);
    });
    EditorTable::setMaker(QStringLiteral("MenuButtonStyle"),
                          [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
                              return std::make_unique<MainMenuStyleEditor>(site.MenuType(), site.RenderHost(), parent);
                          });
}
