#include "LocaleFileColumns.h"
#include "Prompter.h"
#include "QStringPrinter.h"
#include "QtTranslations.h"
#include "TestEnvironment.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

// The system's language for one test, as a desktop sets it (the variable and
// the default locale it gives), and everything useItalian changes given back.
class SystemLanguage
{
public:
    SystemLanguage(const char *variable, const char *value)
        : m_variable(variable)
        , m_saved(qgetenv(variable))
        , m_savedLocale(QLocale())
    {
        qputenv(variable, value);
        QLocale::setDefault(QLocale(QString::fromLatin1(value).section(QLatin1Char('.'), 0, 0)));
    }
    ~SystemLanguage()
    {
        if (m_saved.isNull())
            qunsetenv(m_variable);
        else
            qputenv(m_variable, m_saved);
        QLocale::setDefault(m_savedLocale);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
    }
    SystemLanguage(const SystemLanguage &) = delete;
    SystemLanguage &operator=(const SystemLanguage &) = delete;

private:
    const char *m_variable;
    QByteArray m_saved;
    QLocale m_savedLocale;
};

// What the chooser's detailed list shows of each entry now: name, size,
// type, date.
QHash<QString, QStringList> shownRows(const QTreeView &view)
{
    const QAbstractItemModel *model = view.model();
    QHash<QString, QStringList> rows;
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        QStringList columns;
        for (int column = LocaleFileColumns::Size; column <= LocaleFileColumns::Modified; ++column) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            // As the list draws it.
            const bool ours = qobject_cast<LocaleFileColumns *>(view.itemDelegateForIndex(index)) != nullptr;
            columns << (ours ? LocaleFileColumns::text(index) : index.data().toString());
        }
        rows.insert(model->index(row, LocaleFileColumns::Name, view.rootIndex()).data().toString(), columns);
    }
    return rows;
}

// The detailed list once it shows the folder's entries (at least entries
// of them), each with its type.
QHash<QString, QStringList> detailRows(QFileDialog &dialog, int entries)
{
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    const auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (view == nullptr)
        return {};
    // The file model reads the folder in a thread of its own; rows it did
    // not read in time show as missing in the caller's comparison.
    QHash<QString, QStringList> rows;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            rows = shownRows(*view);
            return rows.size() >= entries && std::none_of(rows.cbegin(), rows.cend(), [](const QStringList &columns) {
                       return columns.value(1).isEmpty(); // the type: every entry has one
                   });
        },
        30000));
    return rows;
}

struct LanguageCase
{
    const char *variable;
    const char *value;
};

class ItalianWhateverTheSystemSays : public testing::TestWithParam<LanguageCase> {};

// Lumbra and vkdSetup speak Italian on an English or German desktop: Qt's
// file chooser with its folders, file types, sizes and dates, and the months.
TEST_P(ItalianWhateverTheSystemSays, QtsDialogsAndFormatsAreItalian)
{
    const SystemLanguage language(GetParam().variable, GetParam().value);
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("sotto")));
    const QString picture = folder.write(QStringLiteral("bandiera.gif"), QByteArray("GIF89a") + QByteArray(1530, '\0'));
    folder.write(QStringLiteral("freccia.cur"), QByteArray(4, '\0'));

    EXPECT_TRUE(QtTranslations::useItalian());
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("gennaio"));
    EXPECT_EQ(QCalendarWidget().locale().monthName(12), QStringLiteral("dicembre"));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) << "the desktop's would speak its language";

    const std::unique_ptr<QFileDialog> dialog = Prompter::openDialog(
        {QStringLiteral("Immagini (*.gif *.cur);;Tutti i file (*)"), QStringLiteral("Apri immagine"),
         Prompter::FileSelection::Single, folder.path()});
    const QHash<QString, QStringList> rows = detailRows(*dialog, 3);
    const QString date = QLocale(QLocale::Italian, QLocale::Italy)
                             .toString(QFileInfo(picture).lastModified(), QLocale::ShortFormat);
    EXPECT_EQ(rows.value(QStringLiteral("sotto")).value(1), QStringLiteral("Cartella"));
    EXPECT_EQ(rows.value(QStringLiteral("bandiera.gif")),
              (QStringList{QStringLiteral("1,50 KiB"), QStringLiteral("Immagine GIF"), date}));
    EXPECT_EQ(rows.value(QStringLiteral("freccia.cur")).value(1), QStringLiteral("Cursore Windows"));
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Cerca in:"))) << labels.join(QStringLiteral(" | ")).toStdString();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    dialog->grab().save(shots + QStringLiteral("/filedialog-italian-") + QLatin1String(GetParam().value).left(5)
                        + QStringLiteral(".png"));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ItalianWhateverTheSystemSays,
                         testing::Values(LanguageCase{"LANG", "en_US.UTF-8"}, LanguageCase{"LC_ALL", "de_DE.UTF-8"}),
                         [](const testing::TestParamInfo<LanguageCase> &info) {
                             return std::string(info.param.value).substr(0, 5);
                         });

} // namespace
