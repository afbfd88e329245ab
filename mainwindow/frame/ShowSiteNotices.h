#pragma once

#include "SiteNotice.h"

class Prompter;

// Shows what a load, a save or a build of the site had to tell the person,
// one message box each, in the order they came: a warning with its icon, an
// information with its own, each with only an OK button.
void ShowSiteNotices(Prompter &prompter, const SiteNotices &notices);
