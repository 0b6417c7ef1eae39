// The sign-up record both sign-up wizards fill in step by step: a plain
// holder of nine texts that checks nothing. The first step makes it and
// every later step receives the same object (shared, never copied) and
// writes its own field.
#pragma once

#include <QString>

#include <memory>

class RegisterDataClass
{
public:
    QString username; // the nickname without its blanks
    QString password; // as typed; empty in the social sign-up
    QString email;    // as typed; empty in the social sign-up
    QString birthday; // "yyyy-MM-dd"
    QString area1;    // province
    QString area2;    // city
    QString sex;      // "女" or "男"
    QString height;   // whole centimetres, "50" ... "200"
    QString weight;   // kilograms with one decimal, "0.0" ... "200.0"
};

using RegisterDataPtr = std::shared_ptr<RegisterDataClass>;
