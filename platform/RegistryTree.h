#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One value of the registry store.  The programs write text and 32-bit
// integers; values of other types (binary, multi-string) are only met in a
// hive another program wrote, and are kept as the file holds them.
struct RegistryValue
{
    enum class Kind {
        String,
        ExpandString, // text with %NAME% references the reader expands
        Integer,      // 32 bits
        Other,
    };

    Kind kind = Kind::String;
    QString text;       // String, ExpandString
    quint32 number = 0; // Integer
    QByteArray raw;     // Other: its type and data as the file spells them ("hex(7):41,00,...")

    static RegistryValue string(const QString &text) { return {Kind::String, text, 0, {}}; }
    static RegistryValue expandString(const QString &text) { return {Kind::ExpandString, text, 0, {}}; }
    static RegistryValue integer(quint32 number) { return {Kind::Integer, {}, number, {}}; }
    static RegistryValue other(const QByteArray &raw) { return {Kind::Other, {}, 0, raw}; }

    bool isText() const { return kind == Kind::String || kind == Kind::ExpandString; }
    bool operator==(const RegistryValue &) const = default;
};

// A tree of registry keys in memory: what one root of the store holds.
//
// A key is named by its path from the root, "\"-separated
// ("Software\Tarsk\Vudezuvoza"); a leading "\" and empty parts are ignored,
// so "" and "\" name the root.  Key and value names compare without regard
// to case and keep the case they were created with.  Sub-keys are listed in name order, values in
// the order they were first written; the value named "" is the key's default
// value.
class RegistryTree
{
public:
    RegistryTree();
    ~RegistryTree();
    RegistryTree(const RegistryTree &other);
    RegistryTree &operator=(const RegistryTree &other);
    RegistryTree(RegistryTree &&) noexcept;
    RegistryTree &operator=(RegistryTree &&) noexcept;

    [[nodiscard]] bool hasKey(const QString &key) const;
    // Names of the direct sub-keys; empty when the key does not exist.
    [[nodiscard]] QStringList subKeyNames(const QString &key) const;
    // Names of the key's values; empty when the key does not exist.
    [[nodiscard]] QStringList valueNames(const QString &key) const;
    [[nodiscard]] std::optional<RegistryValue> value(const QString &key, const QString &name) const;

    // The text of a value; nothing when the key or the value does not exist.
    // A value that holds no text throws AppError(TypeMismatch).
    [[nodiscard]] std::optional<QString> readString(const QString &key, const QString &name) const;
    // The number of an integer value; nothing when missing; another type
    // throws AppError(TypeMismatch).
    [[nodiscard]] std::optional<quint32> readInteger(const QString &key, const QString &name) const;

    // Creates the key and the keys above it when they do not exist.
    void createKey(const QString &key);
    // Sets a value, creating its key; a value of the same name is replaced
    // in place (it keeps its place in the order and the case of its name).
    void setValue(const QString &key, const QString &name, const RegistryValue &value);
    void writeString(const QString &key, const QString &name, const QString &text)
    {
        setValue(key, name, RegistryValue::string(text));
    }
    void writeInteger(const QString &key, const QString &name, quint32 number)
    {
        setValue(key, name, RegistryValue::integer(number));
    }
    // False when there was no such value.
    bool removeValue(const QString &key, const QString &name);
    // Removes the key with its values and sub-keys; false when there was none.
    // The root itself cannot be removed: removing "" empties the tree.
    bool removeKey(const QString &key);

    [[nodiscard]] bool isEmpty() const;

    // Every key path in the tree, each after its parent, in name order
    // (the root, "", is not listed).
    [[nodiscard]] QStringList keyPaths() const;

    bool operator==(const RegistryTree &other) const;

    // The parts of a key path, without empty ones.
    static QStringList splitKey(const QString &key);

private:
    struct Node;
    const Node *find(const QString &key) const;
    Node *find(const QString &key);
    Node &make(const QString &key);

    std::unique_ptr<Node> m_root;
};
