// An owning pointer to a QObject that someone else may also delete: a widget
// owned here but parented into another view tree, whose parent may go first.
// It deletes the object when it goes, unless the object is already gone, so
// a destructor never has to list its deletes.
#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

template <class T> class Owned
{
public:
    Owned() = default;
    explicit Owned(T *object) : m_object(object) { }
    ~Owned() { reset(); }

    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    Owned(Owned &&other) noexcept : m_object(other.release()) { }
    Owned &operator=(Owned &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    T *get() const { return m_object.data(); }
    T *operator->() const { return m_object.data(); }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return !m_object.isNull(); }
    bool isNull() const { return m_object.isNull(); }
    operator T *() const { return m_object.data(); }

    // Deletes the object held (if still alive) and holds the new one.
    void reset(T *object = nullptr)
    {
        T *old = m_object.data();
        m_object = object;
        if (old != object)
            delete old;
    }
    // Gives the object up without deleting it.
    T *release()
    {
        T *object = m_object.data();
        m_object.clear();
        return object;
    }

private:
    QPointer<T> m_object;
};

} // namespace platform
