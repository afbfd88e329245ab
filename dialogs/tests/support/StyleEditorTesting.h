#pragma once

#include "AppFolders.h"
#include "ColorPickerWindow.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

// What the style editors' tests share: answering the colour picker and
// writing screenshots into the build folder.
namespace StyleEditorTesting {

inline void clickAt(QWidget &widget, const QPoint &point)
{
    QTest::mouseMove(&widget, point);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, point);
}

// The next colour picker chooses colour through "Altri colori...".
inline void scriptColour(ScriptedPrompter &prompter, const QColor &colour)
{
    prompter.scriptColor(colour);
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        clickAt(picker, picker.picker().moreColorsRect().center());
    });
}

// The next colour picker chooses "Invisibile"; offered records whether the
// entry was there (nothing is chosen when it was not).
inline void scriptNoColour(ScriptedPrompter &prompter, bool *offered = nullptr)
{
    prompter.scriptDialog([offered](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        if (offered)
            *offered = picker.picker().showsInvisible();
        if (picker.picker().showsInvisible())
            clickAt(picker, picker.picker().invisibleRect().center());
        else
            picker.reject();
    });
}

// Saves a picture of widget as build/bin/screenshots/<name>.png.
inline void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = AppFolders::programFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The colour of a picture's pixel as a colour value.
inline Colour pixelColour(const QImage &image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return RGBColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace StyleEditorTesting
