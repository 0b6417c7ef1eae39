// What a screen tells the screen that opened it (kept in its
// `delegateReload`). Both operations are optional: the defaults answer "not
// handled".
#pragma once

class ReloadTheDataDelegate
{
public:
    virtual ~ReloadTheDataDelegate() = default;

    // Data changed on the server (flag: the child's own mark that something
    // changed, or true): reload from the server.
    virtual bool reloadTheData(bool flag)
    {
        (void)flag;
        return false;
    }

    // Redraw from the data held, without a request.
    virtual bool reloadThePage(bool flag)
    {
        (void)flag;
        return false;
    }
};
