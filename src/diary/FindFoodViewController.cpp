#include "diary/FindFoodViewController.h"

FindFoodViewController::FindFoodViewController(QObject *parent) : RootViewController(parent) { }

FindFoodViewController::~FindFoodViewController() = default;
