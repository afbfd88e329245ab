/*
 * Checks that message boxes and Qt's own choosers show Italian texts once the translation is
 * installed. The fixture installs it before each test and removes it afterwards, so the tests do
 * not depend on their order. The dialogs are built but not run, and their child widgets are
 * searched for the texts, so no test waits for a user.
 */
#include "MessageBoxPrompter.h"
#include "QtTranslations.h"
#include "UiTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int SaveBeforeExitText = 2006;

// Qt's Italian texts for the length of a test; the application owns the
// translator, which goes with the scope.
class ItalianQt : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing translation file
        // is reported once, with its folder, and not as a row of wrong texts.
        ASSERT_TRUE(QtTranslations::install(QLocale(QLocale::Italian, QLocale::Italy)))
            << "qtbase_it.qm (qt6-translations-l10n) is missing from " << QtTranslations::folder().toStdString();
    }
    // Deletes each translator found below the application object, not just those of this fixture.
    // Qt takes a translator out of use when it is destroyed.
    void TearDown() override { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>()); }

    static QString screenshot(const QString &name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        // Succeeds also when the folder is already there, so repeated runs write into the same
        // one.
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }
};

QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// The buttons under Lumbra's own questions are in the language of the question.
TEST_F(ItalianQt, TheMessageBoxesButtonsSpeakItalian)
{
    const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(
        {Prompter::Icon::Question, GetResText(SaveBeforeExitText), Prompter::Buttons::YesNoCancel, {}}, nullptr);
    // The ampersand marks the shortcut letter and may stand anywhere in the text; it is removed so
    // that only the word is compared.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Sì"));
    EXPECT_EQ(box->button(QMessageBox::No)->text().remove('&'), QStringLiteral("No"));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Annulla"));
    box->show();
    box->grab().save(screenshot(QStringLiteral("messagebox-italian.png")));

    const std::unique_ptr<QMessageBox> retry = MessageBoxPrompter::MessageBox(
        {Prompter::Icon::Warning, QStringLiteral("testo"), Prompter::Buttons::RetryCancel, {}}, nullptr);
    EXPECT_EQ(retry->button(QMessageBox::Retry)->text().remove('&'), QStringLiteral("Riprova"));
}

// The file chooser the program opens (Qt's own, the same on every desktop).
TEST_F(ItalianQt, TheFileChooserSpeaksItalian)
{
    QFileDialog dialog(nullptr, QStringLiteral("File di progetto da aprire"), QDir::homePath());
    // A native dialog would not offer its labels as Qt child widgets, and the search below would
    // find nothing to compare.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList labels = labelTexts(dialog);
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(" | ").toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("File &name:"))) << labels.join(" | ").toStdString();
    // The Italian label must be there as well: the absence of the English ones alone would also
    // hold for a dialog without labels.
    EXPECT_TRUE(labels.contains(QStringLiteral("Cerca in:"))) << labels.join(" | ").toStdString();
}

TEST_F(ItalianQt, TheFontChooserSpeaksItalian)
{
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    EXPECT_NE(dialog.windowTitle(), QStringLiteral("Select Font"));
    const QStringList boxes = [&] {
        QStringList texts;
        // Check boxes are abstract buttons too, so the font effects are in this list along with
        // the dialog's buttons.
        for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            texts << button->text().remove('&');
        return texts;
    }();
    EXPECT_FALSE(boxes.contains(QStringLiteral("Strikeout"))) << boxes.join(" | ").toStdString();
}

} // namespace
