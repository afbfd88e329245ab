#pragma once

#include "PageObjectBase.h"

#include <QString>
#include <QtGlobal>

// A piece of HTML the user writes or pastes in its editor, put into its box
// on the page as it stands.  Its height on the page is the one the user
// chose, not a measured one: the box hides what would overflow it.  The
// previous layout of the project file held no object of this kind.
class HTMLObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::HTML;
    // The heights the editor offers, and a new object's.
    static constexpr qint16 MinHeight = 15;
    static constexpr qint16 MaxHeight = 1280;
    static constexpr qint16 DefaultHeight = 150;

    HTMLObject();

    // The code, any text: HTML by intent, never encoded or checked.
    const QString &Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The content's height on the page, in pixels.
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }

protected:
    // HTMLCode is Text, Height_Content is Height; always True.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // Text (string), Height (16-bit, clamped to the editor's range).
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;

private:
    QString m_text;
    qint16 m_height = DefaultHeight;
};
