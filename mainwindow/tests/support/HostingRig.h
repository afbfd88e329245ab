#pragma once

#include "EditorHosting.h"
#include "PanelWizard.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "WizardDoubles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

// The program's hosting of the editors (EditorHosting) over the wizard's
// engine with scripted panels, in a client area of the frame's size that
// holds the main form, on a new empty site.  Message boxes and modal windows
// go to a scripted prompter; the help topics F1 asks for are kept in order.
// Test fixtures derive from it beside testing::Test and call showPageGrid()
// once their own set-up of the site is done.
class HostingRig
{
protected:
    HostingRig()
    {
        clientArea.resize(612, 432);
        mainForm.setGeometry(0, 0, 612, 432);
        for (const PanelNumber each : PanelTable::AllPanels()) {
            m_panels[each] = std::make_unique<ScriptedPanel>(each, journal);
            wizard.addPanel(*m_panels[each]);
        }
        wizard.setEditorHost(hosting);
        wizard.setEditorOpener(hosting);
        wizard.OpenSite(std::make_unique<Site>());
    }
    // A fixture whose own members the editor may use closes it first too.
    ~HostingRig() { closeEditor(); }

    HostingRig(const HostingRig &) = delete;
    HostingRig &operator=(const HostingRig &) = delete;

    // Shows the client area with the page grid up and nothing to save.
    void showPageGrid()
    {
        clientArea.show();
        wizard.ShowPanel(PanelNumber::PageGrid);
        wizard.SetModified(false);
    }

    // The frame's Annulla: the editor goes (before the site it was opened
    // on, when called from a destructor), storing nothing.
    void closeEditor()
    {
        hosting.PopUp_Unload(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Site &site() { return *wizard.site(); }
    ScriptedPanel &panel(PanelNumber number) { return *m_panels.at(number); }

    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingFrame frame;
    RecordingView view;
    QStringList journal;
    QList<int> helpTopics;
    PanelWizard wizard{frame, view, [this](int topic) { helpTopics.append(topic); }};
    QWidget clientArea;
    QWidget mainForm{&clientArea};
    EditorHosting hosting{wizard, frame, clientArea, mainForm};

private:
    std::map<PanelNumber, std::unique_ptr<ScriptedPanel>> m_panels;
};
