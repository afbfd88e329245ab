// Rozozuze: a read-only viewer of Outlook Express message databases.
//   rozozuze [database or message file]

#include "PinnedFonts.h"
#include "VersionInfo.h"
#include "ViewerMainWindow.h"

#include <QApplication>

LUMBRA_VERSION_RESOURCE("FixedFileVersion=1.2.0.0\n"
                        "FixedProductVersion=1.2.0.0\n"
                        "FileVersion=1.2.0.0\n"
                        "ProductVersion=1.2.0.0\n"
                        "ProductName=Rozozuze\n"
                        "CompanyName=Tarsk\n"
                        "FileDescription=Outlook Express Message Database Viewer\n"
                        "InternalName=rozozuze\n"
                        "LegalCopyright=Copyright \xC2\xA9 Tarsk\n");

int main(int argc, char **argv)
{
    // Fontconfig reads its configuration once, before the application exists.
    PinnedFonts::use();
    QApplication application(argc, argv);
    ViewerMainWindow::UseProgramLook();
    ViewerMainWindow::UseProgramSettings();

    ViewerMainWindow window;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.setStartFile(arguments.at(1));
    window.show();
    return QApplication::exec();
}
