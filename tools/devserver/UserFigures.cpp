// The one source of each account's body figures: her weight history (her
// fixture history with this run's records over it) gives her weight, what
// she lost since she joined and over each plan; her profile and state give
// her height and level. The user state, the space, the circles' lists, the
// plan history, the charts and the ranking all print what this file works out.
#include "DevServer.h"
#include "RequestTape.h"

#include <QDate>
#include <QJsonArray>

#include <cmath>

namespace {

double tenths(double value)
{
    return std::round(value * 10) / 10;
}

// The weight on `day`: the last one recorded on or before it, or 0.
double weightOn(const QMap<QString, double> &history, const QString &day)
{
    auto it = history.upperBound(day);
    return it == history.constBegin() ? 0 : std::prev(it).value();
}

} // namespace

double DevServer::bmiOf(double weight, double height)
{
    const double metres = height / 100;
    return weight > 0 && metres > 0 ? tenths(weight / (metres * metres)) : 0;
}

QMap<QString, double> DevServer::weightHistory(const Account &a) const
{
    QMap<QString, double> history;
    if (!a.weightFixture.isEmpty()) {
        QString error;
        for (const QJsonValue &v : fixture(a.weightFixture, &error).value("Weight").toArray()) {
            const QJsonObject item = v.toObject();
            history.insert(item.value("Datetime").toString().left(10), item.value("Value").toDouble());
        }
    }
    for (auto it = a.weights.constBegin(); it != a.weights.constEnd(); ++it)
        history.insert(it.key(), it.value());
    return history;
}

DevServer::UserFigures DevServer::accountFigures(const Account &a) const
{
    QString error;
    const QJsonObject info = fixture(a.stateFixture, &error).value("Content").toObject().value("UserInfo").toObject();
    const QJsonObject body = info.value("NewBodyParam").toObject();
    UserFigures f;
    f.level = std::max(1, info.value("DataCount").toObject().value("Level").toInt());
    f.height = a.height > 0 ? a.height : body.value("Shengao").toDouble();
    // The state fixture's weight and loss say what she weighed when she
    // joined; her history says what she weighs now.
    const double shown = a.weight > 0 ? a.weight : body.value("Weight").toDouble();
    const double joined = shown + body.value("LossWeight").toDouble();
    const QMap<QString, double> history = weightHistory(a);
    f.weight = history.isEmpty() ? shown : history.last();
    f.loss = history.isEmpty() ? body.value("LossWeight").toDouble() : tenths(joined - f.weight);
    f.bmi = bmiOf(f.weight, f.height);
    return f;
}

double DevServer::planLoss(const Account &a, const QString &start, const QString &end) const
{
    const QMap<QString, double> history = weightHistory(a);
    const QString today = RequestTape::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString first = start.left(10);
    const QString last = end.isEmpty() ? today : std::min(end.left(10), today);
    // What she weighed when it started (else her first weight in it) to
    // what she weighs at its end; a plan her history holds no weight for
    // claims no loss.
    double before = weightOn(history, first);
    if (before <= 0) {
        const auto inside = history.lowerBound(first);
        if (inside == history.constEnd() || inside.key() > last)
            return 0;
        before = inside.value();
    }
    return tenths(before - weightOn(history, last));
}

double DevServer::startedPlanLoss(const Account &a) const
{
    return a.planStartWeight > 0 ? tenths(a.planStartWeight - accountFigures(a).weight) : 0;
}

QDate DevServer::joinDate(const Account &a) const
{
    QString joined = a.joinDatetime;
    if (joined.isEmpty()) {
        QString error;
        joined = fixture(a.stateFixture, &error)
                     .value("Content")
                     .toObject()
                     .value("UserInfo")
                     .toObject()
                     .value("JoinDatetime")
                     .toString();
    }
    return QDate::fromString(joined.left(10), QStringLiteral("yyyy-MM-dd"));
}
