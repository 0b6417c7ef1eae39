#include "NetworkActivity.h"

namespace net {

NetworkActivity *NetworkActivity::instance()
{
    // Never deleted: replies torn down with the application at exit still
    // end their count here.
    static NetworkActivity *shared = new NetworkActivity;
    return shared;
}

void NetworkActivity::begin()
{
    ++m_count;
    emit activeCountChanged(m_count);
}

void NetworkActivity::end()
{
    if (m_count <= 0)
        return;
    --m_count;
    emit activeCountChanged(m_count);
}

} // namespace net
