#pragma once

// A window whose opening work (bringing back a plan, filling its lists) runs once it is the
// registered single instance, so that whatever the opening reaches finds this very window.
class OpenEventHandler {
public:
    virtual ~OpenEventHandler() = default;
    virtual void Open() = 0;
};
