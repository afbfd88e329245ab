/*
 * Lets tests drive the wizard's engine without real windows. The overrides keep the last value
 * they were given, count the calls or append to a list, while queries answer from public fields
 * that a test sets beforehand. Nothing is judged here: a test reads the fields afterwards. Two
 * doubles depend on something outside themselves: panels write into a journal the test owns, which
 * shows the call order across several panels, and the commands double asks a callback about the
 * lock at the moment of each call.
 */
#pragma once

#include "EditorHost.h"
#include "FrameCommands.h"
#include "FrameControls.h"
#include "PanelWizard.h"
#include "WizardPanel.h"
#include "WizardView.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <functional>

// Doubles of what the wizard's engine talks to: the frame's buttons, the
// main form's controls and the panels, each recording what it was asked.

class RecordingFrame : public FrameControls
{
public:
    RecordingFrame()
    {
        // Gives each section below SectionCount an entry of -1, the same start value as the other
        // states, so a test can tell a button the engine never touched from one it set to 0.
        for (int i = 0; i < SectionCount; ++i)
            sections[static_cast<Section>(i)] = -1;
    }
    void setSectionState(Section section, qint32 state) override { sections[section] = state; }
    void setBackState(qint32 state) override { back = state; }
    void setNextCaption(const QString &caption) override { nextCaption = caption; }
    void setSaveState(qint32 state) override { save = state; }
    void setPopUpSaveState(qint32 state) override { popUpSave = state; }
    void setTestState(qint32 state) override { test = state; }
    void ShowPopupButtons(bool show) override { popupButtons = show; }
    void AppLock(bool lock) override { locked = lock; }

    // Holds the last state per section; an earlier one is overwritten, so a sequence of changes
    // can't be read back from here.
    QMap<Section, qint32> sections;
    qint32 back = -1;
    QString nextCaption;
    qint32 save = -1;
    qint32 popUpSave = -1;
    qint32 test = -1;
    bool popupButtons = false;
    bool locked = false;
};

class RecordingView : public WizardView
{
public:
    void FitToClientArea() override { ++fitted; }
    void setTitle(const QString &text) override { title = text; }
    void setPanelCaption(PanelNumber panel, const QString &caption) override { captions[panel] = caption; }
    void setPanelVisible(PanelNumber panel, bool visible) override
    {
        // Keeps the panels in the order they were shown, each once: showing A, B and A again
        // leaves A, B. Hiding A and then showing it moves it to the end, giving B, A.
        if (visible && !shown.contains(panel))
            shown.append(panel);
        else if (!visible)
            shown.removeAll(panel);
    }

    int fitted = 0;
    QString title;
    QMap<PanelNumber, QString> captions;
    // Welcome counts as visible from the start, so a test sees it leave the list when the engine
    // hides it, without a show call first.
    QList<PanelNumber> shown{PanelNumber::Welcome};
};

// A panel whose store answers as told; it counts the engine's calls and
// writes each into a shared journal.
class ScriptedPanel : public WizardPanel
{
public:
    // The journal is held by reference, so it must outlive the panel. Passing the same list to
    // several panels is what makes their calls comparable in order.
    ScriptedPanel(PanelNumber number, QStringList &journal) : m_number(number), m_journal(journal) {}

    PanelNumber Number() const override { return m_number; }
    void SetupOnLoad() override { note(QStringLiteral("setup")); }
    void DrawPanelFrames() override { note(QStringLiteral("frames")); }
    void LoadSite(Site &) override { note(QStringLiteral("load")); }
    void EnterPanel() override
    {
        ++entered;
        note(QStringLiteral("enter"));
    }
    bool StorePanel() override
    {
        // The call is counted and noted before the answer is given, so a refused store
        // (storeAnswer false) leaves the same traces as a granted one.
        ++stored;
        note(QStringLiteral("store"));
        return storeAnswer;
    }
    void RunKeyCommand(PanelKeyCommand command) override { commands.append(command); }
    void AbortRequested() override { ++aborts; }

    bool storeAnswer = true;
    int entered = 0;
    int stored = 0;
    int aborts = 0;
    QList<PanelKeyCommand> commands;

private:
    // Writes the call and then the panel's number, so a panel whose number is 2 leaves "store 2"
    // when it is stored.
    void note(const QString &what) { m_journal.append(QStringLiteral("%1 %2").arg(what).arg(number(m_number))); }

    PanelNumber m_number;
    QStringList &m_journal;
};

class ScriptedModelChoice : public ModelChoice
{
public:
    bool ReadModels() override
    {
        ++reads;
        return readable;
    }
    // A menu type the test never entered counts as not selected, and asking does not add it to the
    // map.
    bool CustomModelSelected(int menuType) const override { return customInTree.value(menuType, false); }

    bool readable = true;
    int reads = 0;
    QMap<int, bool> customInTree;
};

class ScriptedExportChoice : public ExportChoice
{
public:
    ExportType ChosenExport() const override { return chosen; }
    ExportType chosen = ExportType::Internet;
};

class ScriptedEditorHost : public EditorHost
{
public:
    bool IsHosting() const override { return hosting; }
    bool PopUp_GetData() override
    {
        ++stores;
        return storeAnswer;
    }
    void PopUp_Unload(std::optional<PanelNumber> panel) override { unloads.append(panel); }
    int HelpContext() const override { return helpContext; }

    bool hosting = false;
    bool storeAnswer = true;
    int stores = 0;
    int helpContext = 0;
    // An unload without a panel is kept as an empty optional, so the length of the list is the
    // number of unload calls and each entry shows what was passed.
    QList<std::optional<PanelNumber>> unloads;
};

// The main form as the frame sees it: records each call, with whether the
// frame was locked during it.
class RecordingCommands : public FrameCommands
{
public:
    // The callback is run again for each recorded call, so whatever it captures must live as long
    // as this object.
    explicit RecordingCommands(std::function<bool()> lockedNow) : m_lockedNow(std::move(lockedNow)) {}

    void Panels_GoBack() override { note(QStringLiteral("back")); }
    void Panels_GoNext() override { note(QStringLiteral("next")); }
    void Site_Save() override { note(QStringLiteral("save")); }
    void Site_Test() override { note(QStringLiteral("test")); }
    // The panel's number becomes part of the entry, as in "section 4", so a test can check the
    // target and not just the call.
    void Section_GoTo(PanelNumber panel) override { note(QStringLiteral("section %1").arg(number(panel))); }
    bool PopUp_GetData() override
    {
        note(QStringLiteral("ok"));
        return popUpStores;
    }
    void PopUp_Unload() override { note(QStringLiteral("unload")); }
    void Help() override { note(QStringLiteral("help")); }
    void PopUpSaveMenu(const QPoint &topRight) override
    {
        note(QStringLiteral("save menu"));
        menuCorner = topRight;
    }
    void PopUpTestMenu(const QPoint &topRight) override
    {
        note(QStringLiteral("test menu"));
        menuCorner = topRight;
    }
    bool QueryUnload() override
    {
        note(QStringLiteral("query unload"));
        return mayClose;
    }

    // Each call, with " (locked)" when the frame was locked during it.
    QStringList calls;
    bool popUpStores = true;
    bool mayClose = true;
    // Shared by both menus: the later call overwrites the corner, and the entries in calls tell
    // which menu it belongs to.
    QPoint menuCorner;

private:
    // The lock is read while the call is still running, since afterwards it may have changed;
    // "next" is then recorded as "next (locked)".
    void note(const QString &call) { calls.append(m_lockedNow() ? call + QStringLiteral(" (locked)") : call); }

    std::function<bool()> m_lockedNow;
};
