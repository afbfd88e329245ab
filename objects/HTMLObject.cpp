/*
 * Passes the user's HTML and chosen height straight on as the built content, and stores both in
 * the project file.
 */
#include "HTMLObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ProjectString.h"

#include <algorithm>

HTMLObject::HTMLObject()
    : PageObjectBase(TypeCode)
{
}

bool HTMLObject::BuildContent(BuildContext &)
{
    SetBuiltContent(m_text, m_height);
    return true;
}

void HTMLObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<HTMLObject>(source);
    m_text = same.m_text;
    m_height = same.m_height;
}

void HTMLObject::PutOwnFields(ByteWriter &file) const
{
    PutString(file, m_text);
    file.writeInt16(m_height);
}

void HTMLObject::GetOwnFields(ByteReader &file)
{
    GetString(file, m_text);
    // Neither setHeight nor the writer checks the range, so a saved 10 comes back as 15.
    m_height = std::clamp(file.readInt16(), MinHeight, MaxHeight);
}
