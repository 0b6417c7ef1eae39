#include "ScrollDirection.h"

#include "ScrollView.h"

#include <algorithm>

namespace ui {

ScrollDirection::Step ScrollDirection::step(const ScrollView *scrollView)
{
    const qreal offset = scrollView->contentOffset().y();
    const qreal lo = scrollView->minimumContentOffset().y();
    const qreal hi = scrollView->maximumContentOffset().y();
    if (offset < lo || offset > hi)
        return Step::None;
    // The ends may have moved in since the last reading (rows taken away, an
    // inset let go): measured from the nearest end, the slide back within
    // them is no step either.
    const int last = std::clamp(m_last, int(lo), int(hi));
    const int now = int(offset);
    m_last = now;
    return now > last ? Step::Onward : now < last ? Step::Back : Step::None;
}

} // namespace ui
