#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

// Where the tests leave pictures of the viewer's windows, to be looked at:
// "screenshots" beside the test program in the build folder.
inline QString ViewerScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

inline bool SaveViewerScreenshot(QWidget &widget, const QString &name)
{
    return widget.grab().save(ViewerScreenshotPath(name));
}
