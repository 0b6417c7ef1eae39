// A delegate held, not owned. When the delegate is also a QObject (usually a
// screen) the pointer forgets it once that object is destroyed, so an alert
// or a container that outlives its screen never calls into a deleted one. A
// plain delegate must outlive its owner or clear itself.
#pragma once

#include "platform/Guard.h"

namespace ui {

template <class Delegate> class DelegatePointer
{
public:
    Delegate *get() const { return m_guard.alive() ? m_delegate : nullptr; }
    void set(Delegate *delegate)
    {
        m_delegate = delegate;
        m_guard = platform::Guard(dynamic_cast<QObject *>(delegate));
    }

private:
    Delegate *m_delegate = nullptr;
    platform::Guard m_guard;
};

} // namespace ui
