#include "plans/RenwuAddViewController.h"

RenwuAddViewController::RenwuAddViewController(QObject *parent) : RenwuChildViewController(parent) { }

RenwuAddViewController::~RenwuAddViewController() = default;
