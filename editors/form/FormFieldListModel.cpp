/*
 * Wraps a field vector owned by the caller as a read-only table and makes each change to it
 * between the matching Qt model calls. m_ids runs parallel to m_fields, so adding, removing and
 * moving rows must alter both vectors alike. The mail choice is held as one of these ids and is
 * turned into a position on request, by searching the ids of the fields with the mail flag.
 */
#include "FormFieldListModel.h"

#include "UiTexts.h"

#include <algorithm>

namespace {

const char *const Headers[] = {"Descrizione", "Tipo", "Obbligatorio"};

} // namespace

FormFieldListModel::FormFieldListModel(std::vector<FormFieldItem> &fields, QObject *parent)
    : QAbstractTableModel(parent)
    , m_fields(fields)
{
    reload();
}

void FormFieldListModel::reload()
{
    beginResetModel();
    m_ids.clear();
    // m_nextId runs on across reloads, so a number given to an earlier row is not handed out
    // again.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_ids.push_back(m_nextId++);
    m_chosen.reset();
    endResetModel();
}

int FormFieldListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int FormFieldListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FormFieldListModel::typeText(FormFieldType type) const
{
    // The enum's value is the offset into the texts: value 2 gives 3110 + 2 = 3112.
    return GetResText(FirstTypeText + type);
}

QVariant FormFieldListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    const FormFieldItem &each = field(index.row());
    switch (index.column()) {
    case Description: return each.Description();
    case Type: return typeText(each.ItemType());
    case Needed: return GetResText(each.Needed() ? YesText : NoText);
    default: return {};
    }
}

QVariant FormFieldListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(Headers[section]);
}

int FormFieldListModel::append(const FormFieldItem &field)
{
    const int row = count();
    beginInsertRows({}, row, row);
    m_fields.push_back(field);
    m_ids.push_back(m_nextId++);
    endInsertRows();
    return row;
}

void FormFieldListModel::replace(int row, const FormFieldItem &field)
{
    if (row < 0 || row >= count())
        return;
    // The row keeps its id, so a chosen field stays chosen after an edit. If the edit clears its
    // mail flag, ChosenMailField finds nothing until the flag returns or a new choice is made.
    m_fields[row].CopyProperties(field);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FormFieldListModel::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_fields.erase(m_fields.begin() + row);
    // m_chosen may still hold the erased id; no row carries it any more, so later searches simply
    // miss it.
    m_ids.erase(m_ids.begin() + row);
    endRemoveRows();
}

int FormFieldListModel::moveUp(int row)
{
    if (row < 1 || row >= count())
        return row;
    beginMoveRows({}, row, row, {}, row - 1);
    std::swap(m_fields[row], m_fields[row - 1]);
    std::swap(m_ids[row], m_ids[row - 1]);
    endMoveRows();
    return row - 1;
}

int FormFieldListModel::moveDown(int row)
{
    // With three rows, row 2 stays where it is, while row 1 is announced as going before row 3 and
    // ends up as row 2.
    if (row < 0 || row + 1 >= count())
        return row;
    // Qt names the destination as the row the moved one goes before.
    beginMoveRows({}, row, row, {}, row + 2);
    std::swap(m_fields[row], m_fields[row + 1]);
    std::swap(m_ids[row], m_ids[row + 1]);
    endMoveRows();
    return row + 1;
}

FormFieldListModel::Buttons FormFieldListModel::ButtonsFor(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return {row > 0, row + 1 < count(), true, true};
}

// ----------------------------------------------------- the visitor's field

std::vector<quint64> FormFieldListModel::mailFieldIds() const
{
    // With ids 1, 2, 3 and the mail flag on the first and third, this gives {1, 3}. Choosing
    // position 1 stores id 3; once the first row is removed the list is {3}, and the same field is
    // found at position 0.
    std::vector<quint64> ids;
    for (int row = 0; row < count(); ++row) {
        if (m_fields[row].mail())
            ids.push_back(m_ids[row]);
    }
    return ids;
}

QStringList FormFieldListModel::MailFieldCaptions() const
{
    QStringList captions;
    for (const FormFieldItem &each : m_fields) {
        if (each.mail())
            captions.append(each.Description());
    }
    return captions;
}

std::optional<int> FormFieldListModel::ChosenMailField() const
{
    if (!m_chosen)
        return std::nullopt;
    const std::vector<quint64> ids = mailFieldIds();
    const auto found = std::find(ids.cbegin(), ids.cend(), *m_chosen);
    if (found == ids.cend())
        return std::nullopt;
    return static_cast<int>(found - ids.cbegin());
}

void FormFieldListModel::chooseMailField(int n)
{
    const std::vector<quint64> ids = mailFieldIds();
    if (n >= 0 && n < static_cast<int>(ids.size()))
        m_chosen = ids[n];
    else
        m_chosen.reset();
}

std::optional<int> FormFieldListModel::RefreshMailChoice()
{
    if (const std::optional<int> kept = ChosenMailField())
        return kept;
    // Without any mail field, position 0 is out of range too, so this clears the choice and the
    // result is empty.
    chooseMailField(0);
    return ChosenMailField();
}

qint16 FormFieldListModel::UserEmailIndex()
{
    // Tested before the refresh, which would otherwise pick the first mail field for a user who
    // chose none.
    if (!m_chosen)
        return -1;
    const std::optional<int> chosen = RefreshMailChoice();
    return chosen ? static_cast<qint16>(*chosen) : qint16(-1);
}
