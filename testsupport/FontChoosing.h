#pragma once

#include "FontChooser.h"
#include "ScriptedPrompter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The font chooser driven as a user drives it, by the next scripted modal
// window.  Header only: for the tests of libraries that link the foundation.
namespace FontChoosing {

// The next font chooser is confirmed as it opened: the user presses Enter.
// opened, when given, receives the font it opened on.
inline void ScriptKept(ScriptedPrompter &prompter, QFont *opened = nullptr)
{
    prompter.scriptDialog([opened](QDialog &dialog) {
        if (opened) {
            if (auto *chooser = qobject_cast<FontChooser *>(&dialog))
                *opened = chooser->chosenFont();
        }
        QWidget *focused = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(focused, Qt::Key_Return);
    });
}

// The next font chooser: the user types the family and the size of font
// into their boxes, picks its style from the list and presses OK.  opened,
// when given, receives the font it opened on.
inline void ScriptChoice(ScriptedPrompter &prompter, const QFont &font, QFont *opened = nullptr)
{
    prompter.scriptDialog([font, opened](QDialog &dialog) {
        auto *chooser = qobject_cast<FontChooser *>(&dialog);
        ASSERT_NE(chooser, nullptr) << "the next modal window is not the font chooser";
        if (opened)
            *opened = chooser->chosenFont();
        const auto retype = [](QLineEdit &box, const QString &text) {
            box.setFocus();
            box.selectAll();
            QTest::keyClick(&box, Qt::Key_Backspace);
            QTest::keyClicks(&box, text);
        };
        retype(chooser->familyBox(), font.family());
        const int style = (font.italic() ? FontChoice::Italic : 0) + (font.bold() ? FontChoice::Bold : 0);
        QListWidget &styles = chooser->styleList();
        QTest::mouseClick(styles.viewport(), Qt::LeftButton, {}, styles.visualItemRect(styles.item(style)).center());
        retype(chooser->sizeBox(), QString::number(font.pointSize()));
        ASSERT_TRUE(chooser->okButton().isEnabled()) << "the chooser takes no " << font.family().toStdString();
        chooser->okButton().click();
    });
}

// The next font chooser is left with Annulla.
inline void ScriptCancelled(ScriptedPrompter &prompter)
{
    prompter.scriptDialog([](QDialog &dialog) {
        auto *chooser = qobject_cast<FontChooser *>(&dialog);
        ASSERT_NE(chooser, nullptr) << "the next modal window is not the font chooser";
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
}

} // namespace FontChoosing
