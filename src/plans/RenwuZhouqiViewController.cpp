#include "plans/RenwuZhouqiViewController.h"

RenwuZhouqiViewController::RenwuZhouqiViewController(QObject *parent) : RootViewController(parent) { }

RenwuZhouqiViewController::~RenwuZhouqiViewController() = default;
