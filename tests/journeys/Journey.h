// Steps of a journey: each helper of the driver, failing the test with the
// screen it was on and what that screen showed. They expect a member
// function `app()` giving the jt::AppDriver.
#pragma once

#include "AppDriver.h"

#include <QTest>

#define JOURNEY_STEP(expr)                                                                                             \
    do {                                                                                                               \
        if (!(expr)) {                                                                                                 \
            app().shoot(QStringLiteral("failed"));                                                                     \
            QFAIL(qPrintable(app().lastError()));                                                                      \
        }                                                                                                              \
    } while (false)

#define SEE(text) JOURNEY_STEP(app().waitForText(text))
#define SEE_PART(text) JOURNEY_STEP(app().waitForText(text, false))
// The success tip: a mark without words.
#define SEE_SUCCESS() JOURNEY_STEP(app().waitForPicture(QStringLiteral("success")))
#define TITLE(text) JOURNEY_STEP(app().waitForTitle(text))
#define TAP(text) JOURNEY_STEP(app().tapText(text))
#define TAP_PART(text) JOURNEY_STEP(app().tapText(text, false))
#define TYPE(hint, text) JOURNEY_STEP(app().typeInto(hint, text))
#define BACK() JOURNEY_STEP(app().tapBack())
#define ALERT(button) JOURNEY_STEP(app().answerAlert(button))
#define LAST_ROW_REACHABLE() JOURNEY_STEP(app().scrollToEndAndSeeLastRow())

// Nothing a user would call broken since the last check.
#define NOTHING_BROKEN()                                                                                               \
    do {                                                                                                               \
        const QStringList faults_ = app().faults();                                                                    \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n'))));                                       \
    } while (false)
