/*
 * Gives the base its do-nothing or refusing defaults, and the two steps that reset or store an
 * object's built markup.
 */
#include "PageObject.h"

PageObject::~PageObject() = default;

void PageObject::GetFromFile_v3(ByteReader &)
{
    throw AppError(AppError::BadFileHeader);
}

void PageObject::GroupFile(ProjectFileCollector &)
{
}

void PageObject::ClaimWebNames(BuildContext &) const
{
}

void PageObject::CopyCommonProperties(const PageObject &source)
{
    m_page = source.m_page;
    m_filled = source.m_filled;
    m_index = source.m_index;
    // The key is copied as well, so a collection holding source refuses the copy until it gets
    // another key.
    m_key = source.m_key;
    m_hor = source.m_hor;
    m_ver = source.m_ver;
    m_htmlCode.clear();
    m_heightContent = 0;
    m_builtWebNames.clear();
    m_lastBuild = HolderBuild();
    m_reBuild = true;
}

void PageObject::SetBuiltContent(const QString &htmlCode, qint32 heightContent)
{
    m_htmlCode = htmlCode;
    m_heightContent = heightContent;
}
