#include "ProcessRunner.h"
#include "QtTranslations.h"
#include "SetupHelpers.h"
#include "ScriptedPrompter.h"
#include "SetupLog.h"
#include "SetupTestSupport.h"
#include "SetupTexts.h"
#include "SetupWindow.h"
#include "SetupWizard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Page = SetupWizard::Page;

QString screenshotPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vkdsetup-") + name + QStringLiteral(".png");
}

class SetupWindowTest : public testing::Test
{
protected:
    SetupWindowTest()
        : m_scope(m_prompter)
    {
        WriteSetupLog(QStringLiteral("Setup Log File: test"), ErrorState::none(), LogMode::StartAnew);
        QFile licence(m_sandbox.setupFolder() + QStringLiteral("/LumbraLic.txt"));
        licence.open(QIODevice::WriteOnly);
        licence.write("CONTRATTO DI LICENZA D'USO DI VANTREL LUMBRA\r\n\r\nLeggere attentamente le condizioni.\r\n");
        licence.close();
        m_wizard.setEventPump({});
        m_wizard.Load(m_sandbox.setupFolder());
        m_window.show();
    }

    SetupSandbox m_sandbox;
    ScriptedPrompter m_prompter;
    PrompterScope m_scope;
    SetupWizard m_wizard;
    SetupWindow m_window{m_wizard};
};

TEST_F(SetupWindowTest, TheButtonsWalkThePagesAndEveryPageIsShot)
{
    EXPECT_EQ(m_window.size(), QSize(493, 362));
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Programma di installazione di Vantrel Lumbra"));
    EXPECT_FALSE(m_window.prevButton()->isEnabled());
    EXPECT_TRUE(m_window.nextButton()->isDefault());
    m_window.grab().save(screenshotPath(QStringLiteral("welcome")));

    QTest::mouseClick(m_window.nextButton(), Qt::LeftButton);
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Licence);
    EXPECT_EQ(m_window.nextButton()->text(), QStringLiteral("&Accetta"));
    m_window.grab().save(screenshotPath(QStringLiteral("licence")));

    QTest::mouseClick(m_window.nextButton(), Qt::LeftButton);
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Destination);
    EXPECT_EQ(m_window.nextButton()->text(), QStringLiteral("&Installa"));
    EXPECT_TRUE(m_window.pathBox()->isVisible());
    m_window.grab().save(screenshotPath(QStringLiteral("destination")));

    // What is typed goes to the wizard; Back leads to the licence again.
    m_window.pathBox()->selectAll();
    QTest::keyClicks(m_window.pathBox(), QStringLiteral("/opt/Lumbra"));
    EXPECT_EQ(m_wizard.path(), QStringLiteral("/opt/Lumbra"));
    QTest::mouseClick(m_window.prevButton(), Qt::LeftButton);
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Licence);

    m_wizard.ShowPage(Page::Installing);
    m_wizard.setButtonsForInstalling();
    m_wizard.ShowProgress(GetSetupText(SetupText::Unpacking) + QStringLiteral(" MODFiles.001"), 62);
    m_wizard.setFileCaption(QStringLiteral("Models/Vertical/Moderni/Essenziale/index.html"));
    EXPECT_FALSE(m_window.nextButton()->isEnabled() || m_window.prevButton()->isEnabled()
                 || m_window.exitButton()->isEnabled());
    m_window.grab().save(screenshotPath(QStringLiteral("installing")));
    // The window cannot be closed while files are being written.
    m_window.close();
    EXPECT_TRUE(m_window.isVisible());

    m_wizard.ShowPage(Page::Finished);
    m_window.grab().save(screenshotPath(QStringLiteral("finished")));
    EXPECT_TRUE(m_window.shellBox()->isVisible());
    QSignalSpy finished(&m_wizard, &SetupWizard::finished);
    QTest::mouseClick(m_window.nextButton(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_window.isVisible());
}

// Every Alt+letter of a page leads to one control.
TEST_F(SetupWindowTest, EachMnemonicOfAPageIsUsedOnce)
{
    for (const Page page : {Page::Welcome, Page::Licence, Page::Destination, Page::Installing, Page::Finished}) {
        m_wizard.ShowPage(page);
        QStringList letters;
        for (const QAbstractButton *button : m_window.findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(&m_window))
                continue;
            const QString text = QString(button->text()).replace(QStringLiteral("&&"), QString());
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (at >= 0 && at + 1 < text.size())
                letters.append(text.at(at + 1).toLower());
        }
        QStringList unique = letters;
        unique.removeDuplicates();
        EXPECT_EQ(letters.size(), unique.size()) << int(page) << ": " << letters.join(' ').toStdString();
    }
}

TEST_F(SetupWindowTest, TheFailurePageSaysSoAndOffersNoStart)
{
    m_wizard.ShowPage(Page::Installing);
    m_wizard.markFailed();
    m_wizard.ShowPage(Page::Finished);
    m_window.grab().save(screenshotPath(QStringLiteral("failed")));
    EXPECT_FALSE(m_window.shellBox()->isVisible());
    EXPECT_EQ(m_window.nextButton()->text(), QStringLiteral("&Fine"));
    QSignalSpy finished(&m_wizard, &SetupWizard::finished);
    QTest::mouseClick(m_window.nextButton(), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), SetupWizard::Failed);
}

// The installer's messages with Qt's own buttons in Italian, as the program shows them.
TEST(SetupMessages, AFullDiskMessageInItalian)
{
    SetupSandbox sandbox;
    ASSERT_TRUE(QtTranslations::install(QLocale(QLocale::Italian)));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("vkdSetup"),
                    SetupHelpers::DiskFullMessage(sandbox.home(), 77 * 1024 * 1024).replace('\r', '\n'),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.show();
    box.grab().save(screenshotPath(QStringLiteral("disk-full")));
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), QStringLiteral("Riprova"));
    EXPECT_TRUE(box.text().contains(QStringLiteral("servono circa 77,0 MB liberi"))) << box.text().toStdString();
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
}

TEST_F(SetupWindowTest, TheProgressBarFillsFromTheLeft)
{
    m_wizard.ShowPage(Page::Installing);
    m_wizard.ShowProgress(QString(), 50);
    SetupProgressBar *bar = m_window.progressBar();
    const QImage picture = bar->grab().toImage();
    const int middle = picture.height() / 2;
    EXPECT_EQ(picture.pixelColor(4, middle), QColor(0, 0, 128));
    EXPECT_EQ(picture.pixelColor(picture.width() / 2 - 40, middle), QColor(0, 0, 128));
    EXPECT_NE(picture.pixelColor(picture.width() - 4, middle), QColor(0, 0, 128));
}

TEST_F(SetupWindowTest, EscapeAsksLikeCancel)
{
    m_prompter.script({Prompter::Answer::Cancel});
    QTest::keyClick(&m_window, Qt::Key_Escape);
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].text, GetSetupText(SetupText::ConfirmCancel));
    EXPECT_TRUE(m_window.isVisible());
}

// The real program on a virtual X screen, started as a user starts it: by the
// launcher of the setup medium the build makes, which hands it the medium's
// folder (without one the program refuses to start).  The picture of its
// first page lands in the build folder.
TEST(SetupProgram, StartsOnItsWelcomePageUnderX)
{
    const QString xvfb = ProcessRunner::tool(QStringLiteral("xvfb-run"));
    const QString import = ProcessRunner::tool(QStringLiteral("import"));
    ASSERT_FALSE(xvfb.isEmpty() || import.isEmpty()) << "xvfb, xauth and imagemagick are needed";
    SetupSandbox sandbox;
    // A copy of the medium's launcher and program, so that the log lands in the sandbox.
    const QString medium = sandbox.home() + QStringLiteral("/supporto di installazione");
    QDir().mkpath(medium);
    for (const char *name : {"install.sh", "vkdsetup", "LumbraLic.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VKDSETUP_MEDIUM "/") + QLatin1String(name), medium + "/" + name)) << name;
    const QString picture = screenshotPath(QStringLiteral("program-welcome"));
    QFile::remove(picture);
    // Only hangs, ten times the slowest beside stress-ng --cpu 116 on six
    // cores (load 111-120): the window showed 6.1 s after the start, painted
    // 10.7 s after that, and the whole run, the X server's start included,
    // took 24.6 s.
    constexpr int ShowsWithinSeconds = 65;
    constexpr int PaintedWithinSeconds = 110;
    constexpr int RunsWithinMs = 250000;
    const QString script = QStringLiteral(
        // Started from another folder, by a relative path.
        "unset QT_QPA_PLATFORM; cd \"$1\" && ./\"$2\" & pid=$!; "
        // Once its window shows, shots until one holds it painted (the
        // screen alone is of one colour).
        "timeout \"$4\" xdotool search --sync --onlyvisible --pid $pid >/dev/null; status=1; "
        "end=$(( $(date +%s) + $5 )); while [ \"$(date +%s)\" -lt $end ]; do "
        "import -window root \"$3\" && [ \"$(convert \"$3\" -format %k info:)\" -gt 20 ] "
        "&& { status=0; break; }; sleep 0.5; done; kill $pid; wait $pid; exit $status");
    const ProcessRunner::Outcome outcome = ProcessRunner::run(
        xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x900x24"), QStringLiteral("sh"),
               QStringLiteral("-c"), script, QStringLiteral("sh"), sandbox.home(),
               QStringLiteral("supporto di installazione/install.sh"), picture, QString::number(ShowsWithinSeconds),
               QString::number(PaintedWithinSeconds)},
        {}, RunsWithinMs);
    QFile log(medium + QStringLiteral("/tqSetup.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << outcome.err.toStdString();
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("\r\nSourceDir: " + medium.toUtf8() + "\r\n")) << lines.toStdString();
    ASSERT_TRUE(outcome.succeeded()) << outcome.err.toStdString();
    const QImage screen(picture);
    ASSERT_FALSE(screen.isNull());
    // The window stands in the middle of the screen: its side picture's dark
    // blue at the left, the light page beside it.
    const QPoint centre(screen.width() / 2, screen.height() / 2);
    const QColor side = screen.pixelColor(centre.x() - 493 / 2 + 20, centre.y() - 120);
    EXPECT_LT(side.lightness(), 110);
    EXPECT_GT(screen.pixelColor(centre.x() + 150, centre.y() + 60).lightness(), 200);
}

} // namespace
