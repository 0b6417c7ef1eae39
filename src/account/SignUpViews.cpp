#include "SignUpViews.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace signup {

ui::Button *createBottomButton(const QString &title, float width, float height, QWidget *parent)
{
    auto *button = new ui::Button(QRectF(10, height - 54, width - 20, 44), parent);
    button->setBackgroundColor(Function::getColorForButton1());
    button->setCornerRadius(4);
    button->setTitleFont(ui::Font::systemFontOfSize(18));
    button->setTitleForState(title);
    button->setTitleColorForState(Qt::white);
    return button;
}

void setHeadingText(ui::Label *label, const QString &text, qreal fontSize)
{
    const ui::Font font = ui::Font::systemFontOfSize(fontSize);
    label->setFont(font);
    const qreal extra = 0.278 * fontSize - font.widthOfText(QStringLiteral(" "));
    if (extra <= 0) {
        label->setText(text);
        return;
    }
    QFont spaced = font.qfont();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    QList<ui::TextAttribute> blanks;
    for (int i = 0; i < text.size();) {
        if (text.at(i) != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i) == QLatin1Char(' '))
            ++i;
        blanks.append(ui::TextAttribute::withFont(start, i - start, ui::Font(spaced)));
    }
    label->setAttributedText(text, blanks);
}

QString maskedSecret(const QString &secret)
{
    // Count what the user typed, not UTF-16 units, so a character outside
    // the basic plane shows as one bullet like it does in a secure field.
    const qsizetype characters = secret.toUcs4().size();
    return QString(characters, QChar(0x2022));
}

} // namespace signup
