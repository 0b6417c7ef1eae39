// Pinyin ordering of Function.
#include "app/util/Function.h"

#include "app/util/ChineseString.h"

// Each text is wrapped once, the wrappers are sorted by their pinYin() key and then unwrapped, so
// duplicates stay in the result.
QStringList Function::chineseSortWithArray(const QStringList &array)
{
    QList<ChineseString> names;
    names.reserve(array.size());
    for (const QString &text : array)
        names.append(ChineseString(text));
    // Equal keys keep the order they came in.
    std::stable_sort(names.begin(), names.end(), [](const ChineseString &a, const ChineseString &b) {
        // Case-sensitive comparison goes by character code, so a key "Z" sorts before "a".
        return QString::compare(a.pinYin(), b.pinYin(), Qt::CaseSensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const ChineseString &name : names)
        sorted.append(name.string());
    return sorted;
}
