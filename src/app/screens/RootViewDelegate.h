// What the base screen tells its `delegate` (usually the screen itself).
// Both operations are optional: the defaults answer "not handled".
#pragma once

class QObject;

class RootViewDelegate
{
public:
    virtual ~RootViewDelegate() = default;

    // The back item was pressed (sender: the pressed button). A delegate that
    // answers true has taken over (it may save, ask, or pop itself);
    // otherwise the screen pops. The base screen has an operation of the
    // same name and form, so a screen that is its own delegate overrides both
    // with one definition.
    virtual bool handleLeftItemClickEvent(QObject *sender)
    {
        (void)sender;
        return false;
    }

    // The app came back to the foreground and the user state was refreshed
    // successfully. Answer true when handled.
    virtual bool appWillEnterForegroundNotificationMethod() { return false; }
};
