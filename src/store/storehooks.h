// What the store needs from the windows and the panel link, without knowing either.
//
// The data module holds a pointer to one StoreHooks (TDM::setHooks); the program passes an object
// that shows message boxes and asks the link, tests pass a recorder. Without hooks the store shows
// nothing and counts no transfer as running.
#pragma once

#include <QString>

struct StoreHooks
{
    virtual ~StoreHooks() = default;

    // A transfer with the panel is under way (the link's IsBusy): the duplicate-code warnings stay
    // silent while a read writes user codes.
    virtual bool transferBusy() const { return false; }

    // A warning box with an OK button. Lines are separated by "\r\n"; the dialog layer breaks them.
    virtual void warn(const QString &text) { (void)text; }

    // A message text was changed: the panel's message list must be sent again (the link's
    // InvalidateMessages).
    virtual void invalidateMessages() {}
};
