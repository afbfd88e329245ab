#pragma once

#include <QString>

class Site;

// The site's general settings as panel 2 shows them, one text a box.  The
// e-mail address may stay empty; otherwise it must look like an address as
// typed, blanks included, and is stored without its outer blanks.
struct SiteSettingsFields
{
    QString title;
    QString authorName;
    QString authorEmail;
    QString description;
    QString keywords;
    QString note;
    QString icon;

    static SiteSettingsFields From(const Site &site);
    bool EmailAcceptable() const;
    void StoreInto(Site &site) const;

    bool operator==(const SiteSettingsFields &) const = default;
};
