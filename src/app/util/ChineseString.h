// Pinyin ordering of names: each character of a name is keyed by the first
// letter of its Mandarin reading (Function::chineseSortWithArray sorts by
// those keys, the way a Chinese contact list is ordered).
#pragma once

#include <QString>

// A name and its sort key: one capital letter per character of the name.
class ChineseString
{
public:
    ChineseString() = default;
    explicit ChineseString(const QString &string);

    const QString &string() const { return m_string; }
    void setString(const QString &string) { m_string = string; }
    const QString &pinYin() const { return m_pinYin; }
    void setPinYin(const QString &pinYin) { m_pinYin = pinYin; }

    // The key of a text: cjkInitialLetter of each character, upper-cased;
    // empty for an empty text.
    static QString pinYinOf(const QString &text);

private:
    QString m_string;
    QString m_pinYin;
};

// The lowercase first letter of the reading of a character from U+4E00 to
// U+9FA5; any other code gives its own low 8 bits (so ASCII stays itself).
char cjkInitialLetter(char16_t c);
