/*
 * Puts the file, folder and font dialogs behind plain functions: each turns the program's values
 * into a request for Prompter::current() and turns the answer back, an empty result or false
 * meaning no choice. Filters arrive as descriptions and patterns in turn, separated by NUL
 * characters, and are rewritten for Qt. The open and save dialogs share a table of last used
 * folders for the run, keyed by the filter's patterns; the folder chooser starts from the chooser
 * folder alone.
 */
#include "CommonDialogs.h"

#include "Cp1252.h"
#include "Font.h"
#include "FontChooser.h"
#include "Numeric.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

constexpr QChar Nul = QChar(0);
const QString allFilesPattern = QStringLiteral("*.*");
const QString everyFile = QStringLiteral("*");
const QString resultSeparator = QStringLiteral("|");
constexpr int TenthsPerPoint = 10;
constexpr int BoldWeight = 700;
constexpr int NormalWeight = 400;

QStringList patternsOf(const QString &patternList)
{
    QStringList patterns;
    // "*.*" turns into "*", since Qt's own wildcard matching would ask for a dot in the name.
    // "*.bmp; *.jpg" gives "*.bmp" and "*.jpg".
    for (const QString &pattern : patternList.split(QRegularExpression(QStringLiteral("[;,\\s]+")),
                                                    Qt::SkipEmptyParts))
        patterns.append(pattern == allFilesPattern ? everyFile : pattern);
    patterns.removeDuplicates();
    return patterns;
}

// The same patterns, in whatever order and case.
bool samePatterns(QStringList some, QStringList others)
{
    for (QStringList *list : {&some, &others}) {
        for (QString &pattern : *list)
            pattern = pattern.toLower();
        list->sort();
    }
    return some == others;
}

// The description without a trailing "(…)" that only repeats its patterns.
QString describe(const QString &description, const QStringList &patterns)
{
    static const QRegularExpression trailingBrackets(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = trailingBrackets.match(description);
    // "Pictures (*.jpg;*.bmp)" with those two patterns gives "Pictures", since QtFileFilter adds
    // brackets of its own; "Pictures (old)" stays whole.
    if (match.hasMatch() && samePatterns(patternsOf(match.captured(2)), patterns))
        return match.captured(1);
    return description.trimmed();
}

QString &chooserFolder()
{
    static QString folder;
    return folder;
}

// The folder each kind of file was last chosen in during this run.
QHash<QString, QString> &lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

// The kind of file a filter asks for: its patterns, whatever their
// descriptions, so that every chooser of pictures shares one folder.
QString kindOf(const QString &nulFilter)
{
    const QStringList parts = nulFilter.split(Nul);
    QStringList patterns;
    // Patterns sit at the odd positions. "*.jpg" and "*.bmp" give the same key, "*.bmp *.jpg",
    // whether they come as two entries or as one.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns += patternsOf(parts[i]);
    patterns.sort();
    return patterns.join(QLatin1Char(' '));
}

// Where a chooser of that kind opens: where that kind was last chosen, the
// caller's folder, the chooser folder, whichever exists first.
QString startFolderFor(const QString &kind, const QString &callersFolder)
{
    // A remembered folder beats the caller's; one deleted since then fails the check and the next
    // candidate gets its turn.
    for (const QString &folder : {lastFolders().value(kind), callersFolder})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return ChooserFolder();
}

void rememberFolderOf(const QString &kind, const QString &chosenPath)
{
    if (!chosenPath.isEmpty())
        lastFolders().insert(kind, QFileInfo(chosenPath).absolutePath());
}

QStringList openFiles(const QString &filter, const QString &title, FileSelection selection,
                      const QString &startFolder)
{
    const QString kind = kindOf(filter);
    const QStringList chosen =
        Prompter::current().openFiles({QtFileFilter(filter), title, selection, startFolderFor(kind, startFolder)});
    // value(0) is an empty string for an empty list, and rememberFolderOf then keeps the old
    // folder. Of several files the first one decides.
    rememberFolderOf(kind, chosen.value(0));
    return chosen;
}

} // namespace

QString QtFileFilter(const QString &nulFilter)
{
    const QStringList parts = nulFilter.split(Nul);
    QStringList filters;
    // A filter that ends with a NUL leaves an empty last part after the split; the i + 1 test
    // drops it, as it does a description without patterns. "Pictures" with "*.bmp;*.jpg" becomes
    // "Pictures (*.bmp *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = patternsOf(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        filters.append(describe(parts[i], patterns) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString FileFilter(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QString filter;
    for (const auto &[description, patterns] : pairs)
        filter += description + Nul + patterns + Nul;
    return filter;
}

void SetChooserFolder(const QString &folder)
{
    chooserFolder() = folder;
}

QString ChooserFolder()
{
    const QString &folder = chooserFolder();
    // Checked at each call, not when set, because the folder may vanish or appear meanwhile.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void ForgetLastFolders()
{
    lastFolders().clear();
}

QString ShowOpenDialog(const QString &filter, const QString &title, FileSelection selection,
                       const QString &startFolder)
{
    return openFiles(filter, title, selection, startFolder).join(resultSeparator);
}

QStringList ShowOpenFilesDialog(const QString &filter, const QString &title)
{
    return openFiles(filter, title, FileSelection::Multiple, QString());
}

QString ShowSaveDialog(const QString &filter, const QString &title, const QString &defaultName)
{
    const QString kind = kindOf(filter);
    const QString chosen =
        Prompter::current().saveFile({QtFileFilter(filter), title, defaultName, startFolderFor(kind, QString())});
    rememberFolderOf(kind, chosen);
    return chosen;
}

QString BrowseForFolder(const QString &title)
{
    // The choice is not remembered: neither the chooser folder nor the last folders change.
    return Prompter::current().chooseFolder({title, ChooserFolder(), QString()}).value_or(QString());
}

QFont FontForDialog(const Font &font)
{
    QFont initial(font.name);
    // Whole points only, halves to the even side: 8.5 is offered as 8, 9.5 as 10.
    initial.setPointSize(static_cast<int>(Numeric::roundHalfEven(font.size)));
    initial.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    initial.setItalic(font.italic);
    return initial;
}

void ApplyDialogFont(const QFont &chosen, Font &font)
{
    // DemiBold, 600, and above count as bold; the stored weight is then 700 or 400, with no step
    // between.
    font.bold = chosen.weight() >= QFont::DemiBold;
    font.weight = font.bold ? BoldWeight : NormalWeight;
    font.italic = chosen.italic();
    if (!chosen.family().isEmpty())
        font.name = chosen.family();
    // The dialog reports tenths of a point.
    const double tenths = Numeric::roundHalfEven(chosen.pointSizeF() * TenthsPerPoint);
    // The second rounding works on the rounded tenths: 9.46 points give 95 tenths, that is 9.5,
    // and so 10, where rounding once would give 9.
    font.size = Numeric::roundHalfEven(tenths / TenthsPerPoint);
}

bool ShowFontDialog(Font &font)
{
    FontChooser chooser(FontForDialog(font), QApplication::activeWindow());
    if (Prompter::current().showModal(chooser) != QDialog::Accepted)
        return false;
    ApplyDialogFont(chooser.chosenFont(), font);
    return true;
}

QString BytesToString(const QByteArray &bytes)
{
    // The text ends at the first NUL and what follows is dropped; bytes without one are decoded
    // whole.
    const qsizetype end = bytes.indexOf('\0');
    return Cp1252::decode(end < 0 ? bytes : bytes.left(end));
}
