/*
 * Steps through the site's page entries one index at a time, forwards or backwards, skipping
 * entries whose Child() is false and falling back to a fixed page when the entries run out.
 */
#include "MapWalk.h"

#include "Page.h"
#include "Site.h"

#include <limits>

namespace MapWalk {

namespace {

constexpr int HighestIndex = std::numeric_limits<qint16>::max();

Page *entryAt(const Site &site, int index)
{
    // Checked before the cast, because 32768 would wrap to -32768 as a qint16.
    if (index < 0 || index > HighestIndex)
        return nullptr;
    return site.Pages().GetItemByIndex(static_cast<qint16>(index));
}

} // namespace

Page &GetNextMapPage(Site &site, Page *current)
{
    if (current == nullptr)
        return site.PageHome();
    // The home page counts as index -1, so the first step looks at entry 0.
    int index = current == &site.PageHome() ? -1 : current->Index();
    for (;;) {
        Page *entry = entryAt(site, ++index);
        if (entry == nullptr)
            return *current;
        if (entry->Child())
            return *entry;
    }
}

Page &GetPrevMapPage(Site &site, Page *current)
{
    if (current == &site.PageHome() || (current != nullptr && current->Index() == 0))
        return site.PageHome();
    // With 5 entries and no current page the first step looks at entry 4.
    int index = current == nullptr ? site.Pages().Count() : current->Index();
    for (;;) {
        Page *entry = entryAt(site, --index);
        if (entry == nullptr)
            return site.PageHome();
        if (entry->Child())
            return *entry;
    }
}

} // namespace MapWalk
