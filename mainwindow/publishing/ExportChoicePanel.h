#pragma once

#include "PanelWidget.h"

#include <array>

class QLabel;
class QRadioButton;

// Panel 9: the three roads out of the wizard: publishing on the Internet,
// exporting to a folder, grouping the project's files, with an illustration
// of each beside its option.  One option is always chosen; Next follows it.
class ExportChoicePanel : public PanelWidget, public ExportChoice
{
    Q_OBJECT
public:
    ExportChoicePanel(PanelWizard &wizard, QWidget *parent);

    ExportType ChosenExport() const override;
    void setChosenExport(ExportType type);
    QRadioButton &option(ExportType type) const { return *m_options.at(static_cast<int>(type)); }
    // The illustration [imgExport].
    QLabel &illustration() const { return *m_illustration; }

    // With Internet chosen, the site is built for the upload
    // (SiteExport::BuildForUpload); when that fails the user stays here.
    bool StorePanel() override;

private:
    std::array<QRadioButton *, 3> m_options{};
    QLabel *m_illustration = nullptr;
};
