#pragma once

#include "EditedObject.h"
#include "EditorTable.h"
#include "HostedEditor.h"
#include "HostingRig.h"
#include "PageObjectKinds.h"
#include "RecordingOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

// The object editors' tests open their editors as the program does: through
// the real hosting (EditorHosting) over the wizard's engine with scripted
// panels, in a client area of the frame's size, on an object placed on the
// home page of an open site whose grid has two columns of a given width.
// Message boxes and modal windows go to a scripted prompter, opened files
// and addresses to a recording opener.
class EditorHostFixture : public ::testing::Test, protected HostingRig
{
protected:
    EditorHostFixture()
    {
        RegisterPageObjectKinds();
        setColumnWidth(200);
        showPageGrid();
    }
    ~EditorHostFixture() override { closeEditor(); }

    // Two columns of width pixels each, 10 apart.
    void setColumnWidth(qint16 width)
    {
        site().SetModelWidths(static_cast<qint16>(2 * width + 10), 756, 0);
        site().PageHome().setCols(2);
    }

    // A new object of Kind on the home page under key, at cell 0.
    template <typename Kind>
    Kind &place(const QString &key = QStringLiteral("0_00"))
    {
        auto object = std::make_unique<Kind>();
        object->setKey(key);
        object->setPage(&site().PageHome());
        Kind &placed = *object;
        site().PageHome().Objects().Add(std::move(object));
        return placed;
    }

    // Opens the editor of object as the page grid does; the editor shown,
    // as Editor (nullptr when none or of another class).
    template <typename Editor>
    Editor *open(PageObject &object)
    {
        wizard.OpenEditor(EditedObject(object));
        return dynamic_cast<Editor *>(hosting.HostedForm());
    }

    // The frame's Ok: stores and closes when the editor agrees.
    bool ok()
    {
        if (!hosting.PopUp_GetData())
            return false;
        closeEditor();
        return true;
    }
    // The frame's Test: stores and leaves the editor open.
    bool test() { return hosting.PopUp_GetData(); }
    // The frame's Annulla.
    void cancel() { closeEditor(); }

    RecordingOpener opener;
    OpenerScope openerScope{opener};
};

// Where the editors' tests leave pictures of their windows, to be looked
// at: "screenshots" beside the test program in the build folder.
inline QString EditorScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}
