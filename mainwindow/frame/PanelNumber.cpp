/*
 * Answers fixed questions about the wizard's panels and sections: which text ids belong to a
 * panel, which section it falls under, where a section leads and what its Next button says. Text
 * ids are computed from the panel's number, while the groupings are spelled out in switches
 * because they do not follow the numbers. The functions keep no state apart from one constant
 * list, so they can be called in any order.
 */
#include "PanelNumber.h"

#include <QString>

namespace PanelTable {

namespace {

constexpr int FirstTitleText = 5500;
constexpr int FirstHelpLineText = 6000;
constexpr int NextText = 3043;
constexpr int StartText = 3044;

} // namespace

const QList<PanelNumber> &AllPanels()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<PanelNumber> panels{
        PanelNumber::Welcome,      PanelNumber::Project,    PanelNumber::SiteSettings, PanelNumber::MenuType,
        PanelNumber::StyleModel,   PanelNumber::PageMap,    PanelNumber::PageGrid,     PanelNumber::ExportDisk,
        PanelNumber::ExportChoice, PanelNumber::FtpLogin,   PanelNumber::FtpBrowser,   PanelNumber::GroupFiles,
        PanelNumber::Advanced,     PanelNumber::CustomModel,
    };
    return panels;
}

std::optional<PanelNumber> PanelOf(int panelNumber)
{
    // Searched rather than cast, because the numbers have a gap: 7 gives PageGrid, but a cast of 6
    // would give a value that names no panel.
    for (const PanelNumber panel : AllPanels()) {
        if (number(panel) == panelNumber)
            return panel;
    }
    return std::nullopt;
}

int TitleText(PanelNumber panel)
{
    // PageGrid is number 7, so its title is text 5507 and its help line text 6007. Renumbering a
    // panel therefore also moves its texts and its help topic.
    return FirstTitleText + number(panel);
}

int HelpLineText(PanelNumber panel)
{
    return FirstHelpLineText + number(panel);
}

int HelpTopic(PanelNumber panel)
{
    return number(panel);
}

Section SectionOf(PanelNumber panel)
{
    switch (panel) {
    case PanelNumber::Welcome:
    case PanelNumber::Project: return Section::None;
    case PanelNumber::SiteSettings:
    case PanelNumber::MenuType:
    case PanelNumber::StyleModel:
    // Number 14, yet grouped with panels 2 to 4, since the wizard visits it straight after the
    // style model.
    case PanelNumber::CustomModel: return Section::General;
    case PanelNumber::PageMap: return Section::Map;
    case PanelNumber::PageGrid: return Section::Pages;
    case PanelNumber::Advanced: return Section::Advanced;
    case PanelNumber::ExportDisk:
    case PanelNumber::ExportChoice:
    case PanelNumber::FtpLogin:
    case PanelNumber::FtpBrowser:
    case PanelNumber::GroupFiles: return Section::Export;
    }
    return Section::None;
}

PanelNumber SectionPanel(Section section)
{
    // Not a plain inverse of SectionOf: five panels belong to Export, but its button opens the
    // export choice, from which the others are reached.
    switch (section) {
    case Section::General: return PanelNumber::SiteSettings;
    case Section::Map: return PanelNumber::PageMap;
    case Section::Pages: return PanelNumber::PageGrid;
    case Section::Advanced: return PanelNumber::Advanced;
    case Section::Export: return PanelNumber::ExportChoice;
    case Section::None: break;
    }
    return PanelNumber::Welcome;
}

QString SectionCaption(Section section)
{
    switch (section) {
    case Section::General: return QStringLiteral("Impostazioni generali");
    case Section::Map: return QStringLiteral("Creazione della mappa");
    case Section::Pages: return QStringLiteral("Creazione delle pagine");
    case Section::Advanced: return QStringLiteral("Impostazioni avanzate");
    case Section::Export: return QStringLiteral("Esportazione");
    case Section::None: break;
    }
    return {};
}

bool IsExportPanel(PanelNumber panel)
{
    // Relies on the export panels being numbered without a break from 8 to 12; a panel given a
    // number in that range would count as one of them.
    return number(panel) >= number(PanelNumber::ExportDisk) && number(panel) <= number(PanelNumber::GroupFiles);
}

int NextCaptionText(PanelNumber panel)
{
    switch (panel) {
    case PanelNumber::ExportDisk:
    case PanelNumber::FtpBrowser:
    case PanelNumber::GroupFiles: return StartText;
    // The export choice and the FTP login are export panels too, but Next only moves on from them,
    // so they keep the ordinary caption.
    default: return NextText;
    }
}

} // namespace PanelTable
