// A forum board with whether the current user subscribes to it.
#pragma once

#include "forum/BBSCategory.h"

class BBSCategorySelected
{
public:
    static BBSCategorySelected initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(BBSCategory, bbsCategory, setBbsCategory) // "BBSCategory"
    ZELVARA_PROPERTY(bool, isSelected, setIsSelected)          // "IsSelected"
};
