/*
 * Reads the models list file into two trees of entries, one per menu type, and answers questions
 * about paths in such a tree. Read decodes the whole file, splits it into items and walks them
 * once; its state is a pointer to the tree of the latest section line and the position of the
 * latest folder. Entries refer to their parent by position, so they are only appended and a parent
 * stands before its children. Reading ends at the first error, and the list is handed over only
 * when all items went through.
 */
#include "ModelList.h"

#include "AppFolders.h"
#include "Cp1252.h"
#include "UiTexts.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int CustomModelText = 3024;
constexpr int FolderKind = 1;
constexpr int ModelKind = 2;
const QString verticalSection = QStringLiteral("[Vertical]");
const QString horizontalSection = QStringLiteral("[Horizontal]");
const QString pathSeparator = QStringLiteral("\\");

// The number a text starts with, as the list's kinds are read: leading
// blanks skipped, then an optional sign and the digits; 0 without digits.
int leadingNumber(const QString &text)
{
    // Nine digits fit an int, so toInt cannot overflow; a tenth is left unread. A field such as
    // "2abc" gives 2, and a missing field gives 0, which Read ignores.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

ModelTree treeWithCustomModel()
{
    ModelTree tree;
    tree.add({GetResText(CustomModelText), ModelNode::Kind::Custom, -1});
    return tree;
}

} // namespace

QString ModelTree::FullPath(int position) const
{
    const ModelNode &entry = node(position);
    if (entry.parent < 0)
        return entry.text;
    return FullPath(entry.parent) + pathSeparator + entry.text;
}

bool ModelTree::HasChildren(int position) const
{
    for (const ModelNode &entry : m_nodes) {
        if (entry.parent == position)
            return true;
    }
    return false;
}

int ModelTree::FindFullPath(const QString &path) const
{
    for (int position = 0; position < count(); ++position) {
        if (FullPath(position) == path)
            return position;
    }
    return -1;
}

QString ModelList::DefaultPath()
{
    return AppFolders::programFolder() + QStringLiteral("/Models.ini");
}

ModelListReading ModelList::Read(const QString &path)
{
    ModelListReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error = ErrorState::from(AppError(AppError::FileNotFound));
        return reading;
    }
    const QString text = Cp1252::decode(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        reading.error = ErrorState::from(AppError(AppError::DeviceIoError));
        return reading;
    }

    ModelList list;
    list.m_horizontal = treeWithCustomModel();
    list.m_vertical = treeWithCustomModel();
    ModelTree *current = nullptr;
    // Before the first folder a model goes under the tree's first entry.
    int lastFolder = 0;
    static const QRegularExpression itemEnd(QStringLiteral("\r\n|\r|\n|,"));
    for (const QString &raw : text.split(itemEnd)) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        // Noted before the item is judged, so that after an error it names the item at fault; it
        // stays empty when the file could not be read.
        reading.lastItem = item;
        if (item == verticalSection) {
            current = &list.m_vertical;
            continue;
        }
        if (item == horizontalSection) {
            current = &list.m_horizontal;
            continue;
        }
        const QString name = item.section(QLatin1Char(';'), 0, 0);
        const int kind = leadingNumber(item.section(QLatin1Char(';'), 1, 1));
        if (kind != FolderKind && kind != ModelKind)
            continue;
        if (current == nullptr) {
            reading.error = {AppError::InvalidCall, QStringLiteral("entry before the first section line")};
            return reading;
        }
        if (kind == FolderKind) {
            current->add({name, ModelNode::Kind::Folder, -1});
            lastFolder = current->count() - 1;
        } else {
            // A section line does not reset lastFolder. With the last folder at position 7 of one
            // tree, a model right after the other tree's first section line finds only the custom
            // model there: 7 >= 1, an error. The check keeps parent positions inside the tree,
            // which FullPath relies on.
            if (lastFolder >= current->count()) {
                reading.error = ErrorState::from(AppError(AppError::SubscriptOutOfRange));
                return reading;
            }
            current->add({name, ModelNode::Kind::Model, lastFolder});
        }
    }
    reading.list = std::move(list);
    return reading;
}
