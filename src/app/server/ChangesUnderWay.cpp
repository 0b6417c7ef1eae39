/*
 * Keeps, for each context object, the set of changes still waiting for an answer, each named by a
 * SHA-1 digest. A caller makes the key, sends only when begin() returns true, and passes the same
 * key to end() afterwards. The marks sit in one process-wide table without a lock, so the calls
 * belong on one thread.
 */
#include "app/server/ChangesUnderWay.h"

#include <QCryptographicHash>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>

namespace {

QHash<const QObject *, QSet<QByteArray>> &underWay()
{
    static QHash<const QObject *, QSet<QByteArray>> changes;
    return changes;
}

// A value as the form sends it; lists element by element.
void addValue(QCryptographicHash &hash, const QVariant &value)
{
    // The mark before each element keeps lists apart: ["ab", "c"] and ["a", "bc"] hash
    // differently.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant &element : value.toList()) {
            hash.addData(QByteArrayView("\x1e", 1));
            addValue(hash, element);
        }
        return;
    }
    hash.addData(value.toString().toUtf8());
}

} // namespace

QByteArray ChangesUnderWay::key(const QString &path, const QVariantMap &parameters, const QList<net::FormPart> &parts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(path.toUtf8());
    // Separators no text carries, so "a=bc" and "ab=c" differ.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(it.key().toUtf8());
        hash.addData(QByteArrayView("\x1d", 1));
        addValue(hash, it.value());
    }
    for (const net::FormPart &part : parts) {
        hash.addData(QByteArrayView("\x1c", 1));
        hash.addData((part.name + QLatin1Char('/') + part.fileName).toUtf8());
        // The content goes in as a digest of fixed length, so bytes equal to a separator cannot
        // blur where a part ends.
        hash.addData(QCryptographicHash::hash(part.data, QCryptographicHash::Sha1));
    }
    return hash.result();
}

QByteArray ChangesUnderWay::key(const QString &path, const net::FormFields &fields)
{
    QVariantMap parameters;
    for (const auto &field : fields)
        parameters.insert(field.first, field.second);
    return key(path, parameters);
}

bool ChangesUnderWay::begin(const QObject *context, const QByteArray &key)
{
    auto &changes = underWay();
    auto found = changes.find(context);
    if (found == changes.end()) {
        // A context gone with changes under way takes its marks with it.
        QObject::connect(context, &QObject::destroyed, [context] { underWay().remove(context); });
        // The entry stays after end(), even with an empty set, so each context is connected only
        // once.
        found = changes.insert(context, {});
    } else if (found->contains(key)) {
        return false;
    }
    found->insert(key);
    return true;
}

void ChangesUnderWay::end(const QObject *context, const QByteArray &key)
{
    auto &changes = underWay();
    // Looked up with find, not [], so a late reply cannot recreate a destroyed context's entry
    // without its destroyed handler.
    auto found = changes.find(context);
    if (found != changes.end())
        found->remove(key);
}
