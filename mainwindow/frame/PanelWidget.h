#pragma once

#include "WizardPanel.h"

#include <QWidget>
#include <functional>

class PanelWizard;
class QLabel;

// A panel of the wizard as a widget: a borderless page of the main form, the
// size of the area under the title, with its help line at the top.  A panel
// places its controls in twips (15 to a pixel), the unit its layout is
// measured in, and answers the engine's calls (WizardPanel) for what it owns.
class PanelWidget : public QWidget, public WizardPanel
{
    Q_OBJECT
public:
    // The area under the title, in twips.
    static inline const QRect PanelTwips{0, 345, 9180, 6135};

    PanelWidget(PanelNumber number, PanelWizard &wizard, QWidget *parent);

    PanelNumber Number() const override { return m_number; }
    // The help line [lblPanel].
    void setCaption(const QString &caption);
    QLabel &caption() const { return *m_caption; }

protected:
    PanelWizard &wizard() const { return m_wizard; }
    // Puts child at a place given in twips on the panel.
    static void place(QWidget &child, const QRect &twips);

private:
    PanelNumber m_number;
    PanelWizard &m_wizard;
    QLabel *m_caption;
};

// Makes a panel that lives outside this library (the page map and the page
// grid), as a child of parent.
using PanelMaker = std::function<PanelWidget *(PanelWizard &wizard, QWidget *parent)>;
struct PanelMakers
{
    PanelMaker pageMap;
    PanelMaker pageGrid;
};
