#pragma once

#include <QString>

// vkdSetup's own string table (setuptexts.txt), apart from Lumbra's: the
// installer is a program of its own and ships only its texts.

// The product whose installer this is: appended to or put before several texts.
inline const QString ProductName = QStringLiteral("Vantrel Lumbra");

// The numbers of the texts the installer uses.
namespace SetupText {
constexpr int NoSourceFolder = 0, CannotRegister = 1, CannotCreateFolder = 2, RegistrationErrors = 4,
              FileNotFound = 5, UnpackError = 6, CopyError = 7, AlreadyInstalled = 10;
constexpr int SetupNotCompleted = 500, ChooseDestination = 501, ConfirmUninstall = 502, UninstallDone = 503,
              NotOurInstallation = 504, RunSetupAgain = 505, DiskFull = 506, UninstallNow = 507,
              IncompleteInstallation = 508, InstalledElsewhere = 509, NotCompletedTitleStart = 510,
              NotCompletedTitleEnd = 511, RemoveUserData = 512, UninstallLeftFiles = 513, RecordNotWritten = 514,
              KeyringKept = 515;
constexpr int WindowCaption = 1000, ConfirmCancel = 1001, NextCaption = 1002, AcceptCaption = 1003,
              InstallCaption = 1004, FinishCaption = 1005;
constexpr int WelcomeTitle = 1100, WelcomeTextStart = 1101, WelcomeTextEnd = 1102;
constexpr int LicenceTitle = 1150, LicenceSubtitle = 1151, LicenceText = 1152;
constexpr int DestinationTitle = 1300, DestinationSubtitle = 1301, DestinationText = 1302;
constexpr int InstallingTitle = 1350, InstallingSubtitle = 1351, InstallingText = 1352;
constexpr int FinishTitle = 1400, FinishText = 1401;
constexpr int Unpacking = 2000, RegisteringControls = 2001, CreatingIcons = 2002, CopyingFile = 2003;
} // namespace SetupText

// The text of that number with every "[CR]" turned into one carriage return;
// "ErrRes: " and the number when the table has none.
QString GetSetupText(int number);
