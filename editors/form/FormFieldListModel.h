#pragma once

#include "FormFieldItem.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

// The fields of the form editor's working copy as its list shows them, one
// row per field in the built form's order: the caption, the kind (texts
// 3110 to 3113) and whether it must be filled ("Sì" or "No", texts 3133 and
// 3134).  Every change of the fields goes through here, so the list and the
// fields can never part.
//
// It also keeps which field gets the confirmation mail to the visitor, by
// the field itself: a field added, removed or moved, or another field's
// flag changed, never makes the choice jump to another field.  The object
// stores the choice as the position of that field among the fields with
// the e-mail flag (UserEmailIndex).
class FormFieldListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Description, Type, Needed, ColumnCount };

    static constexpr int FirstTypeText = 3110;
    static constexpr int YesText = 3133;
    static constexpr int NoText = 3134;

    // fields must outlive the list; it is reloaded from them.
    explicit FormFieldListModel(std::vector<FormFieldItem> &fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The fields as they stand now; each one's identity is given anew.
    void reload();
    int count() const { return static_cast<int>(m_fields.size()); }
    const FormFieldItem &field(int row) const { return m_fields.at(row); }

    // The field appended; its row.
    int append(const FormFieldItem &field);
    // Field row changed in place (its caption, kind, flags ...).
    void replace(int row, const FormFieldItem &field);
    void remove(int row);
    // The field at row one place up (down); its new row.  A move past the
    // first (last) row changes nothing.
    int moveUp(int row);
    int moveDown(int row);

    // The list buttons for the chosen row (none: -1): "Sposta sopra" not on
    // the first row, "Sposta sotto" not on the last, "Rimuovi" and
    // "Proprietà" on any row.
    struct Buttons
    {
        bool up = false;
        bool down = false;
        bool remove = false;
        bool settings = false;
        bool operator==(const Buttons &) const = default;
    };
    Buttons ButtonsFor(int row) const;

    // The visitor's e-mail field.  The choices are the fields with the
    // e-mail flag, in order (their captions); the chosen one is a position
    // among them, or nothing.
    QStringList MailFieldCaptions() const;
    std::optional<int> ChosenMailField() const;
    // Chooses the n-th field with the e-mail flag; none for a position
    // outside them.
    void chooseMailField(int n);
    // What the list of choices shows each time it is filled: the chosen
    // field while it still has the e-mail flag, else the first field with
    // the flag, else none.
    std::optional<int> RefreshMailChoice();
    // The value the object stores: the chosen field's position among the
    // fields with the e-mail flag, -1 for none.  A chosen field that lost
    // its flag, or was removed, gives way as RefreshMailChoice says; no
    // choice at all stays none.
    qint16 UserEmailIndex();

private:
    std::vector<quint64> mailFieldIds() const;
    QString typeText(FormFieldType type) const;

    std::vector<FormFieldItem> &m_fields;
    // The identity of each field, row by row.
    std::vector<quint64> m_ids;
    quint64 m_nextId = 1;
    std::optional<quint64> m_chosen;
};
