/*
 * Builds sort keys by looking each character up in a letter table, loaded from the application's
 * resources on first use and kept for the rest of the run. A character outside the table's range,
 * or a failed load, falls back to the low byte of the code.
 */
#include "app/util/ChineseString.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr int kCount = 20902; // U+4E00 ... U+9FA5

// One lowercase letter per character, generated from ICU's Han to Latin
// transliteration by tools/pinyin/make_pinyin_initials.cpp.
const QByteArray &initials()
{
    static const QByteArray table = [] {
        QFile file(QStringLiteral(":/data/pinyin_initials.txt"));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // The letter is found by offset alone, so only the exact size is accepted; one extra
        // newline is enough to drop the table.
        if (bytes.size() != kCount) {
            qWarning() << "pinyin table missing or damaged:" << bytes.size() << "letters";
            bytes.clear();
        }
        return bytes;
    }();
    return table;
}

} // namespace

char cjkInitialLetter(char16_t c)
{
    // U+4E00 gives index 0 and U+9FA5 gives 20901, the last entry.
    const int index = int(c) - int(kFirst);
    if (index >= 0 && index < kCount) {
        const QByteArray &table = initials();
        if (!table.isEmpty())
            return table.at(index);
    }
    return char(c & 0xFF);
}

ChineseString::ChineseString(const QString &string) : m_string(string), m_pinYin(pinYinOf(string)) { }

QString ChineseString::pinYinOf(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text)
        key += QChar::fromLatin1(cjkInitialLetter(c.unicode())).toUpper();
    return key;
}
