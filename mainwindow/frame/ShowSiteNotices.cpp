/*
 * Passes each notice to the prompter in list order; an empty list shows no box at all.
 */
#include "ShowSiteNotices.h"

#include "Prompter.h"

void ShowSiteNotices(Prompter &prompter, const SiteNotices &notices)
{
    for (const SiteNotice &notice : notices)
        prompter.inform(notice.text, notice.kind == SiteNotice::Kind::Warning ? Prompter::Icon::Warning
                                                                              : Prompter::Icon::Information);
}
