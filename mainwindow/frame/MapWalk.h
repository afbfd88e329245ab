#pragma once

class Page;
class Site;

// The walk order of the page map, in which Next and Back on the page grid go
// from page to page: the home page, then the site's entries by Index (a
// level, what lies under it, then its next sibling).  Levels are passed over;
// hidden and protected pages are included.  The site's page list mirrors the
// map whenever the page grid is shown, since leaving the map stores it.
// Both walks always give a page, so the wizard never compares a missing one.
namespace MapWalk {

// The page after current; current itself after the last page; the home page
// when there is no current page.
Page &GetNextMapPage(Site &site, Page *current);
// The page before current; the home page from the home page, from the first
// page and from a page preceded only by levels.  Without a current page the
// walk starts after the last entry.
Page &GetPrevMapPage(Site &site, Page *current);

} // namespace MapWalk
