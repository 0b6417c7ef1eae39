// The topic picker. For now it only records what its opener hands it; the
// topic list comes with the circle composers. Picking a topic appends
// "#title#" to the opener's list, which the opener reads when it reappears.
#pragma once

#include "app/screens/RootViewController.h"

#include <QStringList>

#include <memory>

class TopicListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit TopicListViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    // The opener's own list (shared, not copied).
    std::shared_ptr<QStringList> topicList() const { return m_topicList; }
    void setTopicList(std::shared_ptr<QStringList> list) { m_topicList = std::move(list); }

private:
    std::shared_ptr<QStringList> m_topicList;
};
