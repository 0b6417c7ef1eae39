// A delegate held, not owned. When the delegate is also a QObject (usually a
// screen) the pointer forgets it once that object is destroyed, so an alert
// or a container that outlives its screen never calls into a deleted one. A
// plain delegate must outlive its owner or clear itself.
#pragma once

#include <QObject>
#include <QPointer>

namespace ui {

template <class Delegate> class DelegatePointer
{
public:
    Delegate *get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    void set(Delegate *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Delegate *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

} // namespace ui
