// A record field with the app's accessor shape: `name()` reads it and
// `setName()` replaces it. Records are plain copyable values, so the field is
// held by value and default-initialised (0, false, empty).
#pragma once

#define ZELVARA_PROPERTY(Type, name, setter)                                                                           \
public:                                                                                                                \
    const Type &name() const                                                                                           \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void setter(const Type &value)                                                                                     \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name{};
