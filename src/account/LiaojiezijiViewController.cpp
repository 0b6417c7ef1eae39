#include "account/LiaojiezijiViewController.h"

LiaojiezijiViewController::LiaojiezijiViewController(QObject *parent) : RootViewController(parent) { }

LiaojiezijiViewController::~LiaojiezijiViewController() = default;
