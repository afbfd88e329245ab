#include "QtTranslations.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Removes every translator the test installed (the application owns them).
struct TranslatorsRemoved
{
    ~TranslatorsRemoved() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>()); }
};

TEST(QtTranslations, StandardButtonsSpeakItalian)
{
    TranslatorsRemoved cleanup;
    ASSERT_TRUE(QtTranslations::install(QLocale(QLocale::Italian)))
        << "qtbase_it.qm (qt6-translations-l10n) is missing from " << QtTranslations::folder().toStdString();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("vkdSetup"), QStringLiteral("testo"),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_EQ(box.button(QMessageBox::Abort)->text(), QStringLiteral("Interrompi"));
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), QStringLiteral("Riprova"));
    EXPECT_EQ(box.button(QMessageBox::Ignore)->text(), QStringLiteral("Ignora"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
}

TEST(QtTranslations, AMissingLanguageInstallsNothing)
{
    TranslatorsRemoved cleanup;
    EXPECT_FALSE(QtTranslations::install(QLocale(QLocale::Zulu)));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator *>().isEmpty());
}

} // namespace
