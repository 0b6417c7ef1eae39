// The draws every fuzzed page is made of, from its own random stream.
#pragma once

#include <QRandomGenerator>

namespace pagefuzz {

inline bool chance(QRandomGenerator &rng, int percent)
{
    return int(rng.bounded(100)) < percent;
}

inline int between(QRandomGenerator &rng, int low, int high)
{
    return low + int(rng.bounded(quint32(high - low + 1)));
}

template <class List> const auto &pick(QRandomGenerator &rng, const List &list)
{
    return list.at(qsizetype(rng.bounded(quint32(list.size()))));
}

} // namespace pagefuzz
