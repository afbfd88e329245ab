#pragma once

// What Esc in the progress window asks to stop: the main form, which passes
// the request on to a running upload (and ignores it otherwise).
class AbortTarget
{
public:
    virtual ~AbortTarget() = default;
    // The value written is not looked at: every call asks to stop.
    virtual void setAbort(bool abort) = 0;
};
