// A forum subject's title block: the title, the views and floors line and a
// wavy strip under it. Heads the first floor and floats over the thread.
#pragma once

#include "forum/BBSDetailSubject.h"

#include "platform/ui/View.h"

class BBSDetailTitleView : public ui::View
{
    Q_OBJECT
public:
    explicit BBSDetailTitleView(QWidget *parent = nullptr);

    // The title's height in bold 15 points (at most 100) plus 40.
    static qreal heightWithClass(const BBSDetailSubject &subject);
    // Builds the block for the subject; keeps no reference to it.
    void setBbsDetailSubject(const BBSDetailSubject &subject);
};
