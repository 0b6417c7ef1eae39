// Key-value store under the app's settings store: QSettings in the data
// folder, flushed on every write, the file readable only by its user (it
// holds the login ticket).
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QSettings;

namespace sys {

class UserDefaults
{
public:
    static UserDefaults &standard();
    // Tests: drop the shared instance so the next use reopens the file.
    static void resetStandard();

    explicit UserDefaults(const QString &filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString filePath() const;

    bool contains(const QString &key) const;
    QVariant objectForKey(const QString &key) const;
    // The typed readers convert as the phone's store does: a text is read from
    // its front ("28天" is 28; "YES", "true" or "1" is true), numbers and
    // booleans convert, anything else gives the empty value.
    QString stringForKey(const QString &key) const;         // empty when missing
    qint64 integerForKey(const QString &key) const;         // 0 when missing
    double doubleForKey(const QString &key) const;          // 0 when missing
    bool boolForKey(const QString &key) const;              // false when missing
    QVariantMap dictionaryForKey(const QString &key) const; // empty when missing

    // Every write reaches the file before it returns; storing an invalid or
    // null value removes the key.
    void setObject(const QVariant &value, const QString &key);
    void setString(const QString &value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setDouble(double value, const QString &key);
    void setBool(bool value, const QString &key);
    void setDictionary(const QVariantMap &value, const QString &key);
    void removeObjectForKey(const QString &key);

    void synchronize();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace sys
