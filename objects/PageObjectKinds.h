#pragma once

// Makes PageObjects::CreateNew answer with the kinds of page object this
// library holds.  The program calls it once at start-up, before a project is
// loaded (this library's tests call it too); calling it again changes
// nothing.  A kind not held yet stays absent: a project holding one is
// refused at load with an error that names the kind.
void RegisterPageObjectKinds();
