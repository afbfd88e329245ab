#pragma once

#include "AppFolders.h"
#include "ColorPickerWindow.h"
#include "ColorValues.h"
#include "EditedObject.h"
#include "Font.h"
#include "HostedEditor.h"
#include "PreviewView.h"
#include "QStringPrinter.h"
#include "RenderHost.h"
#include "ScriptedPrompter.h"
#include "StyleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

// What the tests of the style editors share: driving the colour picker and
// the number boxes, looking at what a preview shows and writing screenshots
// into the build folder.  Header only.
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


// The next colour picker chooses colour, one of its palette's swatches.
inline void scriptSwatch(ScriptedPrompter &prompter, Colour colour)
{
    prompter.scriptDialog([colour](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        for (const ColorPicker::Swatch &swatch : picker.picker().palette()) {
            if (swatch.colour == colour) {
                QTest::mouseMove(&picker, swatch.rect.center());
                QTest::mouseClick(&picker, Qt::LeftButton, {}, swatch.rect.center());
                return;
            }
        }
        ADD_FAILURE() << "no swatch of the colour " << ColorToHTML(colour).toStdString();
    });
}


// The next colour picker is closed without a choice.
inline void scriptColourCancelled(ScriptedPrompter &prompter)
{
    prompter.scriptDialog([](QDialog &) {});
}

// The box loses the focus, as when the user leaves it.
inline void leave(QLineEdit &box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &out);
}

// Replaces the box's text as typed, then leaves it.
inline void typeAndLeave(QLineEdit &box, const QString &text)
{
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, text);
    leave(box);
}

// The control of an editor by its name; fails the test when it is missing.
template <typename Control>
Control &child(QWidget &editor, const char *name)
{
    auto *found = editor.findChild<Control *>(QString::fromLatin1(name));
    if (!found) {
        ADD_FAILURE() << "no control " << name;
        throw std::runtime_error(name);
    }
    return *found;
}

// The text of the page the view shows.
inline QString shownPage(const PreviewView &view)
{
    QFile file(view.location());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// How many pixels of the picture have the colour.
inline int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// A font of the given name and size, bold or regular.
inline Font fontOf(const char *name, double size, bool bold = false)
{
    Font font;
    font.name = QString::fromLatin1(name);
    font.size = size;
    font.bold = bold;
    font.weight = bold ? 700 : 400;
    return font;
}

// The height in pixels of a line of text in font, as the build measures it.
inline int lineHeight(RenderHost &host, const Font &font)
{
    return host.GetDivSize(QStringLiteral("font:") + CssFontShorthand(font), QStringLiteral("X"), true);
}

} // namespace StyleEditorTesting
