// More of the driver: photos opened and closed, a text tapped below another,
// texts collected down a list, pictures tapped and read, stars counted.
#include "AppDriver.h"

#include "ShownText.h"

#include "app/widgets/ImgScrollView.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QMap>

#include <QCoreApplication>
#include <QTest>

namespace jt {

namespace {

constexpr int kNotch = -120; // one notch down
// Bounds each scrolling loop below, so a list that goes on loading pages as it is turned still
// brings the search to an end.
constexpr int kMaxNotches = 400;

// The photo of a post nearest the top of the screen that a tap reaches.
TapImageView *firstPhoto(QWidget *window)
{
    TapImageView *first = nullptr;
    QRect firstRect;
    for (auto *photo : window->findChildren<TapImageView *>()) {
        // The rectangle is what is left of the photo after clipping, while the height it is
        // measured against is the full one: of a photo 200 high, 90 showing is refused and 100 is
        // enough.
        const QRect r = clippedRect(photo, photo->rect());
        // Most of it on screen, not a sliver at the list's edge.
        if (r.height() < photo->height() / 2 || !takesTapAt(window, photo, r.center()))
            continue;
        // Photos with the same top are decided by the left edge, so a grid gives its top left
        // photo whatever order findChildren returns them in.
        if (!first || r.top() < firstRect.top() || (r.top() == firstRect.top() && r.left() < firstRect.left())) {
            first = photo;
            firstRect = r;
        }
    }
    return first;
}

} // namespace

// The result of the first wait is dropped on purpose: a tip that stays up does not end the step,
// and the search decides whether a photo can be reached.
bool AppDriver::tapPhoto()
{
    (void)QTest::qWaitFor([this] { return !isBusy(); }, kWaitMs);
    ui::ScrollView *list = mainScrollView();
    // Becomes null if the list is destroyed while it is being turned, which is why it is tested
    // again after each notch before the offset is read.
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
        // A notch that moves the list by less than half a pixel counts as still, and any real move
        // starts the count again. Offsets of 900, 960, 960, 960, 960 count 0, 1, 2, 3 and stop
        // there. One still notch is not taken for the end, because another page may yet load.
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
                // A page showing less than half the window's width is passed over: in a window 400
                // wide, one with 150 in view does not count as open.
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
        // Read afresh on each turn, since a notch moves everything. The two pointers below point
        // into this list and must not outlive the turn.
        const QList<ShownText> texts = shownTexts(window());
        const ShownText *mark = nullptr;
        for (const ShownText &t : texts)
            if (t.text.trimmed() == anchor)
                mark = &t;
        // Scrolling down carries the anchor up as well. Once it has left the screen nothing tells
        // which match belongs to it, so the step fails rather than tap another floor's.
        if (!mark)
            return fail(QStringLiteral("\"%1\" went off screen before a \"%2\" under it came").arg(anchor, text));
        // With the anchor's bottom at 340 and matches centred at 330, 420 and 610, the first is
        // not below it and the one at 420 is taken. The choice is made before asking whether a tap
        // lands, so a covered match leads to another notch, never to a tap on a farther one.
        const ShownText *nearest = nullptr;
        for (const ShownText &t : texts)
            if (t.text.trimmed() == text && t.rect.center().y() > mark->rect.bottom()
                && (!nearest || t.rect.top() < nearest->rect.top()))
                nearest = &t;
        if (nearest && takesTapAt(window(), nearest->widget, nearest->rect.center())) {
            // Faults are looked for while the list is still in front, before the tap can change
            // the screen.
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
    // Holds each different text once, in the order met. A row seen again after a short notch adds
    // nothing, and neither do two rows with equal texts, so the size is no count of rows.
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
    // The loop collects before it turns, so what the last notch brought into view still has to be
    // read.
    collect();
    return met;
}

bool AppDriver::tapPicture(const QString &name)
{
    QWidget *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (auto *button : window()->findChildren<ui::Button *>()) {
                const QRect r = clippedRect(button, button->rect());
                if (button->currentImage().name() == name && !r.isEmpty() && takesTapAt(window(), button, r.center()))
                    found = button;
            }
            // Plain image views are considered only when no button shows the picture.
            for (auto *view : window()->findChildren<ui::ImageView *>()) {
                const QRect r = clippedRect(view, view->rect());
                if (!found && view->image().name() == name && !r.isEmpty() && takesTapAt(window(), view, r.center()))
                    found = view;
            }
            return found != nullptr;
        },
        kWaitMs);
    if (!shown)
        return fail(QStringLiteral("no picture \"%1\" to tap").arg(name));
    return tapWidget(found);
}

bool AppDriver::tapPictureOnCardOf(const QString &name, const QString &text)
{
    if (!waitForText(text))
        return false;
    // The nearest view around the text that holds such a button is its card.
    for (QWidget *card = findVisibleByText(text); card; card = card->parentWidget()) {
        // Searches at every depth below the current view, so the climb stops at the innermost view
        // holding a button that shows.
        for (auto *button : card->findChildren<ui::Button *>()) {
            const QRect r = clippedRect(button, button->rect());
            if (button->currentImage().name() == name && !r.isEmpty())
                return tapWidget(button);
        }
    }
    return fail(QStringLiteral("no picture \"%1\" on the card of \"%2\"").arg(name, text));
}

bool AppDriver::waitForImage(const QImage &image)
{
    // Comparing QImages takes the format into account, so both sides are brought to one format and
    // only the pixels decide.
    const QImage wanted = image.convertToFormat(QImage::Format_ARGB32);
    const auto seen = [&] {
        for (auto *view : window()->findChildren<ui::ImageView *>()) {
            const QRect r = clippedRect(view, view->rect());
            // The size is compared first, which spares converting every picture on screen at each
            // poll.
            if (!r.isEmpty() && view->image().qimage().size() == wanted.size()
                && view->image().qimage().convertToFormat(QImage::Format_ARGB32) == wanted
                && isSeen(window(), view, r.center()))
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor(seen, kWaitMs))
        return fail(QStringLiteral("the picture never showed"));
    return true;
}

QImage AppDriver::photoUnder(const QString &text)
{
    if (!waitForText(text))
        return {};
    QImage loaded;
    const bool came = QTest::qWaitFor(
        [&] {
            // Looked up anew at each poll, because the label may be replaced while the photo
            // loads.
            const QWidget *label = findVisibleByText(text);
            if (!label)
                return false;
            const QRect mark = clippedRect(const_cast<QWidget *>(label), label->rect());
            TapImageView *nearest = nullptr;
            int best = INT_MAX;
            for (auto *photo : window()->findChildren<TapImageView *>()) {
                const QRect r = clippedRect(photo, photo->rect());
                // Photos starting above the text belong to something earlier. For a text from 100
                // to 139, photos at 60, 150 and 400 give: skipped, distance 11, and 261, which
                // loses to 11.
                if (r.isEmpty() || r.top() < mark.top() || r.top() - mark.bottom() >= best)
                    continue;
                best = r.top() - mark.bottom();
                nearest = photo;
            }
            // A load in progress shows the placeholder (a named picture) or nothing.
            if (!nearest || nearest->image().qimage().isNull() || !nearest->image().name().isEmpty())
                return false;
            loaded = nearest->image().qimage();
            return true;
        },
        kWaitMs);
    if (!came)
        fail(QStringLiteral("no photo under \"%1\" loaded").arg(text));
    return came ? loaded : QImage();
}

QList<int> AppDriver::litStarsByRow(const QString &lit, const QString &unlit) const
{
    // The stars of a row share their parent view: counted by its top on screen.
    QMap<int, int> rows;
    for (auto *star : window()->findChildren<ui::ImageView *>()) {
        const QString name = star->image().name();
        const QRect r = clippedRect(star, star->rect());
        if ((name != lit && name != unlit) || r.isEmpty() || !isSeen(window(), star, r.center()))
            continue;
        QWidget *row = star->parentWidget();
        // An unlit star adds 0 but still creates the row's entry, so a row with none lit is
        // reported. Three lit of five at top 200 and none lit at top 260 give 3, 0, as QMap keeps
        // its keys sorted.
        rows[clippedRect(row, row->rect()).top()] += name == lit ? 1 : 0;
    }
    return rows.values();
}

QStringList AppDriver::textsOfCardOf(const QString &text)
{
    QStringList out;
    if (!waitForText(text))
        return out;
    QWidget *label = findVisibleByText(text);
    // The card here is simply the label's direct parent, with no climb further up as in
    // tapPictureOnCardOf.
    QWidget *card = label ? label->parentWidget() : nullptr;
    for (const ShownText &t : shownTexts(window()))
        if (card && t.widget && (t.widget == card || card->isAncestorOf(t.widget)))
            out << t.text;
    return out;
}

} // namespace jt
