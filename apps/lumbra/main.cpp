#include "DialogMakers.h"
#include "EditorMakers.h"
#include "LayoutPanels.h"
#include "PageObjectKinds.h"
#include "PinnedFonts.h"
#include "QtTranslations.h"
#include "StartUp.h"

#include <QApplication>

// The version the installer reads from the program file to decide whether an
// installed copy is older than the one it carries.
extern "C" __attribute__((used)) const char lumbraFileVersion[] = "VS_FIXEDFILEINFO=" LUMBRA_VERSION ".0";

int main(int argc, char **argv)
{
    // Before the application exists: fontconfig reads its configuration once.
    PinnedFonts::use();
    QApplication app(argc, argv);
    StartUp::NameProgram();
    // Lumbra speaks Italian whatever the system's language: so do Qt's own
    // buttons, choosers and formats.
    QtTranslations::useItalian();

    RegisterPageObjectKinds();
    RegisterDialogs();
    RegisterEditors();
    StartUp startUp(LayoutPanels());
    switch (startUp.Main(StartUp::CommandLine(QApplication::arguments()))) {
    case StartUp::Outcome::Running: return QApplication::exec();
    case StartUp::Outcome::Refused: return 0;
    case StartUp::Outcome::Ended: break;
    }
    return 1;
}
