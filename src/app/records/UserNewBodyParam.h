// A user's latest body figures, in kilograms and centimetres.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>

class UserNewBodyParam
{
public:
    static UserNewBodyParam initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(float, weight, setWeight)         // "Weight", kg
    ZELVARA_PROPERTY(float, shengao, setShengao)       // "Shengao", height in cm
    ZELVARA_PROPERTY(float, shoubiwei, setShoubiwei)   // "Shoubiwei", arm girth
    ZELVARA_PROPERTY(float, datuiwei, setDatuiwei)     // "Datuiwei", thigh girth
    ZELVARA_PROPERTY(float, xiaotuiwei, setXiaotuiwei) // "Xiaotuiwei", calf girth
    ZELVARA_PROPERTY(float, yaowei, setYaowei)         // "Yaowei", waist
    ZELVARA_PROPERTY(float, tunwei, setTunwei)         // "Tunwei", hip
    ZELVARA_PROPERTY(float, xiongwei, setXiongwei)     // "Xiongwei", bust
    ZELVARA_PROPERTY(float, lossWeight, setLossWeight) // "LossWeight", kg lost (negative: gained)
};
