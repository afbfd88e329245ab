#pragma once

#include "BoxStyle.h"
#include "PageObjectDouble.h"

// A page object of any kind with a box of its own and one field of content,
// deep-copied as the real kinds copy themselves.
class GridTestObject : public PageObject
{
public:
    explicit GridTestObject(qint32 kind) : m_kind(kind) {}

    qint32 ObjType() const override { return m_kind; }
    BoxStyle *Aspect() override { return &m_aspect; }
    bool Build_HTML(BuildContext &) override { return true; }
    void CopyProperties(const PageObject &source) override
    {
        const auto &same = SourceOfKind<GridTestObject>(source);
        CopyCommonProperties(same);
        m_aspect.CopyProperties(same.m_aspect);
        content = same.content;
    }
    void PutInFile(ByteWriter &) const override {}
    void GetFromFile(ByteReader &) override {}

    QString content;

private:
    qint32 m_kind;
    BoxStyle m_aspect;
};

// Every kind made as a GridTestObject while it lives.
using GridTestKinds = PageObjectKindsScope<GridTestObject>;
