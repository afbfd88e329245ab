#pragma once

#include "Page.h"
#include "Site.h"

#include <memory>

// A page or level of a test tree, attached to site.
inline std::unique_ptr<Page> MakePage(Site *site, const QString &key, const QString &parent, qint16 index,
                                           const QString &title, bool child = true, bool hidden = false)
{
    auto page = std::make_unique<Page>();
    page->setSite(site);
    page->setKey(key);
    page->setParent(parent);
    page->setIndex(index);
    page->setTitle(title);
    page->setChild(child);
    page->setHidden(hidden);
    return page;
}

// Adds a page to site's tree and returns it.
inline Page &AddPage(Site &site, const QString &key, const QString &parent, qint16 index,
                          const QString &title, bool child = true, bool hidden = false)
{
    site.Pages().Add(MakePage(&site, key, parent, index, title, child, hidden));
    return site.Pages().Item(key);
}

// A new filled object of Kind placed on page under key at cell index; returns it.
template <typename Kind>
Kind &placeOn(Page &page, const QString &key, qint16 index)
{
    auto object = std::make_unique<Kind>();
    object->setKey(key);
    object->setIndex(index);
    object->setFilled(true);
    object->setPage(&page);
    Kind &placed = *object;
    page.Objects().Add(std::move(object));
    return placed;
}
