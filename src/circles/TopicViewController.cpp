#include "TopicViewController.h"

TopicViewController::TopicViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

TopicViewController::~TopicViewController() = default;
