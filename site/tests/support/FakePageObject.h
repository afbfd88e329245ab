#pragma once

#include "PageObject.h"
#include "BoxStyle.h"

// A page object of any kind with content set by the test, for the parts of
// the site that read a page object's common face.
class FakePageObject : public PageObject
{
public:
    explicit FakePageObject(qint32 kind, const QString &key = QStringLiteral("1_01"))
        : m_kind(kind)
    {
        setKey(key);
    }

    qint32 ObjType() const override { return m_kind; }
    BoxStyle *Aspect() override { return &m_aspect; }
    bool Build_HTML(BuildContext &) override { return true; }
    void CopyProperties(const PageObject &) override {}
    void PutInFile(ByteWriter &) const override {}
    void GetFromFile(ByteReader &) override {}

    void setContent(const QString &htmlCode) { SetBuiltContent(htmlCode, 0); }

private:
    qint32 m_kind;
    BoxStyle m_aspect;
};
