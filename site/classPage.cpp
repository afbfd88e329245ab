#include "classPage.h"

#include "PageLayout.h"
#include "classSite.h"

#include <vector>

namespace {

const QString TopLevelKey = QStringLiteral("menu");
const QString HomeKey = QStringLiteral("home");

} // namespace

void classPage::CopyProperties(const classPage &source)
{
    m_site = source.m_site;
    m_key = source.m_key;
    m_parent = source.m_parent;
    m_index = source.m_index;
    m_title = source.m_title;
    m_child = source.m_child;
    m_hidden = source.m_hidden;
    m_isSingle = source.m_isSingle;
    m_effect.CopyProperties(source.m_effect);
    CopyObjectsFrom(source);
    m_rows = source.m_rows;
    m_cols = source.m_cols;
    m_locked = source.m_locked;
    m_reBuild = true;
    m_toDelete = false;
    m_scrollValue = 0;
}

void classPage::CopyObjectsFrom(const classPage &source)
{
    // The source list is taken first, so that copying a page onto itself meets
    // its own keys (and fails as a duplicate) instead of walking a list that
    // grows under it.
    std::vector<const PageObject *> originals;
    for (const PageObject &object : source.m_objects)
        originals.push_back(&object);

    for (const PageObject *original : originals) {
        std::unique_ptr<PageObject> copy = classObjects::CreateNew(original->ObjType());
        if (!copy)
            throw AppError(AppError::InvalidCall);
        copy->CopyProperties(*original);
        copy->setPage(this);
        m_objects.Add(std::move(copy));
    }
}

QString classPage::GetExt() const
{
    const bool testBuild = m_site && m_site->BuildTest();
    return m_locked && !testBuild ? QStringLiteral("php") : QStringLiteral("html");
}

QString classPage::GetFullPath(const QString &separator, bool showThisPage) const
{
    QString path;
    if (m_site) {
        // A tree that lost a level, or a cycle from a damaged file, must not
        // hang: a sound tree has fewer ancestors than there are pages.
        const classPages &pages = m_site->Pages();
        QString current = m_parent;
        for (qint32 step = 0; step < pages.Count(); ++step) {
            const classPage *ancestor = pages.FindByExactKey(current);
            if (!ancestor)
                break;
            path = path.isEmpty() ? ancestor->Title() : ancestor->Title() + separator + path;
            current = ancestor->Parent();
            if (current.isEmpty() || current == TopLevelKey)
                break;
        }
    }
    if (!showThisPage)
        return path;
    if (m_key == HomeKey)
        return m_title;
    return path.isEmpty() ? m_title : path + separator + m_title;
}

QString classPage::Build_HTML()
{
    return PageLayout(*this).Build_HTML();
}

qint16 classPage::GetObjectWidth(PageObject &oObj) const
{
    return PageLayout::GetObjectWidth(*this, oObj);
}

qint16 classPage::ContentWidth() const
{
    return PageLayout::ContentWidth(*this);
}
