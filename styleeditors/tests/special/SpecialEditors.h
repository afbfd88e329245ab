#pragma once

// What the tests of the special-page editors share: a scripted prompter, an
// editor in the frame's client area with the title and explanation the host
// gives it, a colour picked from the picker's palette, and screenshots.

#include "ColorPickerWindow.h"
#include "EditedObject.h"
#include "EditorTable.h"
#include "HostedEditor.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace SpecialEditors {

// The frame's client area, in pixels.
inline constexpr QSize ClientArea(612, 432);

// Gives the editor what the host gives it before SetData: its title, its
// explanation and the client area's size.
inline void Host(HostedEditor &editor, const EditedObject &object)
{
    const EditorTable::Entry *entry = EditorTable::Find(object.ClassName());
    editor.setTexts(GetResText(entry->helpContext), GetResText(entry->explanationText));
    editor.resize(ClientArea);
    editor.show();
}

// The next colour picker chooses the palette's swatch at index.
inline void PickSwatch(ScriptedPrompter &prompter, int swatch)
{
    prompter.scriptDialog([swatch](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        const QPoint at = picker.picker().palette()[static_cast<std::size_t>(swatch)].rect.center();
        QTest::mouseMove(&picker, at);
        QTest::mouseClick(&picker, Qt::LeftButton, {}, at);
    });
}

// Types text into widget key by key, as a keyboard would send it (any
// character, not only those QTest knows keys for).
inline void TypeText(QWidget &widget, const QString &text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Writes a picture of the editor into "screenshots" beside the test program.
inline QString Screenshot(QWidget &editor, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    editor.grab().save(path);
    return path;
}

} // namespace SpecialEditors
