#pragma once

#include "ByteReader.h"
#include "ByteWriter.h"
#include "PageObject.h"
#include "PageObjectFactory.h"
#include "ProjectString.h"

#include <memory>

// The start of every object record: Filled, Index, Key.
inline void PutRecordHead(ByteWriter &file, const PageObject &object)
{
    file.writeBool16(object.Filled());
    file.writeInt16(object.Index());
    PutString(file, object.Key());
}

inline void GetRecordHead(ByteReader &file, PageObject &object)
{
    object.setFilled(file.readBool16());
    object.setIndex(file.readInt16());
    QString key;
    GetString(file, key);
    object.setKey(key);
}

// A page object of any kind with one field of its own, for the site model's
// tests until the real kinds exist.  It counts its living instances, so tests
// can see that dropping a site drops every object, and those dropped while
// still attached to a page.
class PageObjectDouble : public PageObject
{
public:
    explicit PageObjectDouble(qint32 kind) : m_kind(kind) { ++live; }
    ~PageObjectDouble() override
    {
        --live;
        if (Page())
            ++droppedStillAttached;
    }

    qint32 ObjType() const override { return m_kind; }
    BoxStyle *Aspect() override { return nullptr; }
    bool Build_HTML(BuildContext &) override
    {
        SetBuiltContent(QStringLiteral("<p>") + content + QStringLiteral("</p>"), 12);
        return true;
    }
    void CopyProperties(const PageObject &source) override
    {
        const auto &same = SourceOfKind<PageObjectDouble>(source);
        CopyCommonProperties(same);
        content = same.content;
    }
    void PutInFile(ByteWriter &file) const override
    {
        PutRecordHead(file, *this);
        file.writeInt16(Hor());
        file.writeInt16(Ver());
        PutString(file, content);
    }
    void GetFromFile(ByteReader &file) override
    {
        GetRecordHead(file, *this);
        setHor(file.readInt16());
        setVer(file.readInt16());
        GetString(file, content);
    }

    QString content;
    static inline int live = 0;
    // Objects dropped while still pointing at a page.
    static inline int droppedStillAttached = 0;

private:
    qint32 m_kind;
};

// Makes CreateNew answer with a Double of the asked kind for every kind
// while it lives.
template <typename Double>
class PageObjectKindsScope
{
public:
    PageObjectKindsScope()
    {
        for (qint32 kind = 0; kind < ObjKind::Count; ++kind)
            RegisterPageObjectKind(kind, [kind] { return std::make_unique<Double>(kind); });
    }
    ~PageObjectKindsScope()
    {
        for (qint32 kind = 0; kind < ObjKind::Count; ++kind)
            RegisterPageObjectKind(kind, nullptr);
    }
    PageObjectKindsScope(const PageObjectKindsScope &) = delete;
    PageObjectKindsScope &operator=(const PageObjectKindsScope &) = delete;
};

using PageObjectDoubleKinds = PageObjectKindsScope<PageObjectDouble>;

// A filled double of kind, keyed and placed.
inline std::unique_ptr<PageObjectDouble> MakeObject(qint32 kind, const QString &key, qint16 index,
                                                    bool filled = true)
{
    auto object = std::make_unique<PageObjectDouble>(kind);
    object->setKey(key);
    object->setIndex(index);
    object->setFilled(filled);
    object->content = QStringLiteral("content of ") + key;
    return object;
}
