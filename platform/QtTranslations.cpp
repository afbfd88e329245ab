#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

namespace {

// qtbase holds the texts of the widgets and dialogs the programs use.
const QString Catalogue = QStringLiteral("qtbase");
const QLocale Italian(QLocale::Italian, QLocale::Italy);

// The texts the programs' dialogs show that Qt's Italian catalogue does not
// translate (the file chooser's type of a folder).
class MissingItalianTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const struct
        {
            const char *context;
            const char *source;
            const char *italian;
        } texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Cartella"},
            {"QAbstractFileIconProvider", "Drive", "Unità"},
        };
        for (const auto &text : texts)
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.italian);
        return {};
    }
};

} // namespace

QString folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool install(const QLocale &language)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    auto *translator = new QTranslator(application);
    if (!translator->load(language, Catalogue, QStringLiteral("_"), folder())
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

bool useItalian()
{
    QLocale::setDefault(Italian);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (QCoreApplication *application = QCoreApplication::instance())
        // Installed first, so that Qt's catalogue, searched before it, wins
        // once it holds these texts too.
        QCoreApplication::installTranslator(new MissingItalianTexts(application));
    return install(Italian);
}

} // namespace QtTranslations
