// A row of the plan history: a white card with the method's round picture
// and title, the plan's dates, the weight lost in it and a chevron. Its
// parts are found by tag (10 card ... 19 lower hairline), so a reused cell
// is filled again in place.
#pragma once

#include "platform/ui/TableViewCell.h"

class Period;

class PeriodTableViewCell : public ui::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("PeriodTableViewCell");
    enum Tag {
        CardTag = 10,
        PictureTag = 11,
        TitleTag = 12,
        LossWeightTag = 13,
        UnitTag = 14,
        DatesTag = 15,
        CaptionTag = 16,
        DisclosureTag = 17,
        TopLineTag = 18,
        BottomLineTag = 19
    };
    // The card's height, and the gap above each card.
    static constexpr qreal kCardHeight = 70;
    static constexpr qreal kCardGap = 10;

    explicit PeriodTableViewCell(QWidget *parent = nullptr);

    // The row's height: the last row keeps a gap below its card too.
    static qreal heightForRow(bool isLast);
    // "MM月dd日 - MM月dd日" from the plan's server date texts.
    static QString datesText(const Period &period);

    void setPeriod(const Period &period);
};
