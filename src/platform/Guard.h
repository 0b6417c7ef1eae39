// A context that may die: remembers a QObject without owning it and says
// whether it is still alive, so a late callback never reaches a deleted one.
//
// A null context means "no lifetime to watch": the guard is always alive.
// guard(context, f) wraps a callback so that it does nothing once the
// context is gone:
//
//     Services::social()->login(name, this, platform::guard(this, [this](int code) { ... }));
#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

namespace platform {

class Guard
{
public:
    Guard() = default;
    explicit Guard(const QObject *context)
        : m_object(const_cast<QObject *>(context)), m_watching(context != nullptr) { }

    // False only once a watched context has been destroyed.
    bool alive() const { return !m_watching || m_object; }
    // Whether there was a context to watch at all.
    bool watching() const { return m_watching; }
    // The context while it lives (null when gone or never given).
    QObject *object() const { return m_object.data(); }

private:
    QPointer<QObject> m_object;
    bool m_watching = false;
};

// A callable that runs f with its arguments while the context lives and
// does nothing afterwards.
template <class F> auto guard(const QObject *context, F f)
{
    return [g = Guard(context), f = std::move(f)](auto &&...args) mutable {
        if (g.alive())
            f(std::forward<decltype(args)>(args)...);
    };
}

} // namespace platform
