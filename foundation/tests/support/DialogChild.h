#pragma once

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

// The dialog's child of type T with this object name; a test that asks for
// one the dialog lacks fails, naming it.
template <typename T> T &child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
