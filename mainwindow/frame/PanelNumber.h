#pragma once

#include <QList>
#include <optional>

// The wizard's panels.  A panel's number is also its help topic; its title is
// UI text 5500 + number and its help line text 6000 + number.  There is no
// panel 6.
enum class PanelNumber : int {
    Welcome = 0,
    Project = 1,
    SiteSettings = 2,
    MenuType = 3,
    StyleModel = 4,
    PageMap = 5,
    PageGrid = 7,
    ExportDisk = 8,
    ExportChoice = 9,
    FtpLogin = 10,
    FtpBrowser = 11,
    GroupFiles = 12,
    Advanced = 13,
    CustomModel = 14,
};

// The five section buttons of the frame, by index; None while the sections
// are disabled.
enum class Section : int { None = -1, General = 0, Map = 1, Pages = 2, Advanced = 3, Export = 4 };
inline constexpr int SectionCount = 5;

// The three roads of the export choice (panel 9), by option index.
enum class ExportType : int { Internet = 0, Disk = 1, GroupFiles = 2 };

constexpr int number(PanelNumber panel) { return static_cast<int>(panel); }
constexpr int number(Section section) { return static_cast<int>(section); }

namespace PanelTable {

// Every panel, in the order of their numbers.
const QList<PanelNumber> &AllPanels();
// The panel of a number; nothing for 6 and numbers outside 0..14.
std::optional<PanelNumber> PanelOf(int panelNumber);

int TitleText(PanelNumber panel);
int HelpLineText(PanelNumber panel);
int HelpTopic(PanelNumber panel);

// The section button shown pressed while the panel is current.
Section SectionOf(PanelNumber panel);
// The panel a section button opens (its Tag).
PanelNumber SectionPanel(Section section);
// The caption of a section button.
QString SectionCaption(Section section);

// Panels 8 to 12: leaving them other than by Next neither stores nor exports.
bool IsExportPanel(PanelNumber panel);
// The caption of the frame's Next button on the panel: text 3043 "Avanti",
// or 3044 "Avvia" where Next runs the panel's export.
int NextCaptionText(PanelNumber panel);

} // namespace PanelTable
