#include "body/WeightRankViewController.h"

WeightRankViewController::WeightRankViewController(QObject *parent) : RootViewController(parent) { }

WeightRankViewController::~WeightRankViewController() = default;
