// More of the driver: photos opened and closed, a text tapped below another,
// texts collected down a list.
#include "AppDriver.h"

#include "ShownText.h"

#include "app/widgets/ImgScrollView.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QTest>

namespace jt {

namespace {

constexpr int kNotch = -120; // one notch down
constexpr int kMaxNotches = 400;

// The photo of a post nearest the top of the screen that a tap reaches.
TapImageView *firstPhoto(QWidget *window)
{
    TapImageView *first = nullptr;
    QRect firstRect;
    for (auto *photo : window->findChildren<TapImageView *>()) {
        const QRect r = clippedRect(photo, photo->rect());
        // Most of it on screen, not a sliver at the list's edge.
        if (r.height() < photo->height() / 2 || !takesTapAt(window, photo, r.center()))
            continue;
        if (!first || r.top() < firstRect.top() || (r.top() == firstRect.top() && r.left() < firstRect.left())) {
            first = photo;
            firstRect = r;
        }
    }
    return first;
}

} // namespace

bool AppDriver::tapPhoto()
{
    (void)QTest::qWaitFor([this] { return !isBusy(); }, kWaitMs);
    ui::ScrollView *list = mainScrollView();
    const QPointer<ui::ScrollView> guard(list);
    int still = 0;
    for (int turn = 0; turn < kMaxNotches; ++turn) {
        if (TapImageView *photo = firstPhoto(window()))
            return tapWidget(photo);
        if (!guard)
            break;
        const qreal before = guard->contentOffset().y();
        if (!wheel(guard, kNotch))
            return fail(QStringLiteral("the list never settled"));
        still = (guard && qAbs(guard->contentOffset().y() - before) < 0.5) ? still + 1 : 0;
        if (still >= 3)
            break;
    }
    return fail(QStringLiteral("no photo to tap"));
}

bool AppDriver::closePhoto()
{
    ImgScrollView *shown = nullptr;
    const bool open = QTest::qWaitFor(
        [&] {
            for (auto *page : window()->findChildren<ImgScrollView *>()) {
                const QRect r = clippedRect(page, page->rect());
                if (r.width() >= window()->width() / 2 && takesTapAt(window(), page, r.center()))
                    shown = page;
            }
            return shown != nullptr;
        },
        kWaitMs);
    if (!open)
        return fail(QStringLiteral("no photo viewer on screen"));
    return tapWidget(shown);
}

bool AppDriver::tapTextBelow(const QString &text, const QString &anchor)
{
    if (!waitForText(anchor))
        return false;
    const QPointer<ui::ScrollView> list = mainScrollView();
    for (int turn = 0; turn < kMaxNotches; ++turn) {
        const QList<ShownText> texts = shownTexts(window());
        const ShownText *mark = nullptr;
        for (const ShownText &t : texts)
            if (t.text.trimmed() == anchor)
                mark = &t;
        if (!mark)
            return fail(QStringLiteral("\"%1\" went off screen before a \"%2\" under it came").arg(anchor, text));
        const ShownText *nearest = nullptr;
        for (const ShownText &t : texts)
            if (t.text.trimmed() == text && t.rect.center().y() > mark->rect.bottom()
                && (!nearest || t.rect.top() < nearest->rect.top()))
                nearest = &t;
        if (nearest && takesTapAt(window(), nearest->widget, nearest->rect.center())) {
            m_faults->inspect(window());
            return tapAt(nearest->rect.center());
        }
        if (!list || !wheel(list, kNotch))
            break;
    }
    return fail(QStringLiteral("no \"%1\" to tap under \"%2\"").arg(text, anchor));
}

QStringList AppDriver::textsMatchingToTheEnd(const QRegularExpression &pattern)
{
    QStringList met;
    const auto collect = [&] {
        for (const ShownText &t : shownTexts(window()))
            if (pattern.match(t.text).hasMatch() && !met.contains(t.text))
                met << t.text;
    };
    (void)QTest::qWaitFor([this] { return !isBusy(); }, kWaitMs);
    const QPointer<ui::ScrollView> list = mainScrollView();
    int still = 0;
    for (int turn = 0; turn < kMaxNotches && list; ++turn) {
        collect();
        const qreal before = list->contentOffset().y();
        if (!wheel(list, kNotch))
            break;
        still = (list && qAbs(list->contentOffset().y() - before) < 0.5) ? still + 1 : 0;
        if (still >= 2)
            break;
    }
    collect();
    return met;
}

} // namespace jt
