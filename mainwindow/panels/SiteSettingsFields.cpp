/*
 * Copies the general settings between the site and a plain set of texts, and checks the e-mail
 * address.
 */
#include "SiteSettingsFields.h"

#include "Site.h"
#include "StringRoutines.h"

SiteSettingsFields SiteSettingsFields::From(const Site &site)
{
    // The values fill the members by position, so their order must match the struct's.
    return {site.Title(),    site.AuthorName(), site.AuthorEmail(), site.Description(),
            site.Keywords(), site.Note(),       site.Icon()};
}

bool SiteSettingsFields::EmailAcceptable() const
{
    return authorEmail.isEmpty() || IsValidEmail(authorEmail);
}

void SiteSettingsFields::StoreInto(Site &site) const
{
    site.setTitle(title);
    site.setAuthorName(authorName);
    site.setAuthorEmail(authorEmail.trimmed());
    site.setDescription(description);
    site.setKeywords(keywords);
    site.setNote(note);
    site.setIcon(icon);
}
