/*
 * Puts a preview card and a choice of actions into an ActionSheet, and shows short text tips
 * through ProgressHud. For a sheet, present builds the buttons, translates the sheet's button
 * index into the caller's answer, then adds the card from makePreview and shows it. Both entry
 * points start from the application's key window, but only present can go on without one.
 */
#include "ServiceSheet.h"

#include "ActionSheet.h"
#include "Application.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ProgressHud.h"
#include "ViewController.h"
#include "Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr qreal kMargin = 8; // the sheet's card inset
constexpr qreal kPadding = 14;
constexpr qreal kHeadingHeight = 20;
constexpr qreal kGap = 8;
constexpr int kTextLines = 6;
constexpr qreal kPictureMaxHeight = 140;
constexpr double kTipSeconds = 1.5;

// The preview on the sheet's card: heading, text (a few lines at most) and
// the picture scaled to fit; the sheet keeps its buttons below it.
View *makePreview(qreal width, const QString &heading, const QString &text, const QImage &picture)
{
    // The height stays 0 until the parts are stacked; y runs down the card as the top of the next
    // part.
    auto *preview = new View(QRectF(kMargin, 0, width, 0));
    preview->setObjectName(QStringLiteral("serviceSheetPreview"));
    preview->setBackgroundColor(Qt::white);
    preview->setCornerRadius(4);
    const qreal inner = width - 2 * kPadding;
    qreal y = kPadding;

    auto *title = new Label(QRectF(kPadding, y, inner, kHeadingHeight), preview);
    title->setFont(Font::boldSystemFontOfSize(15));
    title->setTextAlignment(TextAlignment::Center);
    title->setText(heading);
    y += kHeadingHeight + kGap;

    if (!text.isEmpty()) {
        auto *body = new Label(preview);
        body->setFont(Font::systemFontOfSize(14));
        body->setTextColor(QColor(0x33, 0x33, 0x33));
        body->setNumberOfLines(kTextLines);
        body->setLineBreakMode(LineBreakMode::TruncatingTail);
        body->setText(text);
        // Measured after font, line limit and text are set, as the result depends on them.
        // Rounding up keeps a fraction of a unit from cutting the last line.
        const qreal height = std::ceil(body->sizeThatFits(QSizeF(inner, 0)).height());
        body->setFrame(QRectF(kPadding, y, inner, height));
        y += height + kGap;
    }
    if (!picture.isNull()) {
        // A picture 300 high gets 140 and is scaled to fit; one 100 high keeps its 100.
        const qreal height = std::min<qreal>(kPictureMaxHeight, picture.height());
        auto *image = new ImageView(QRectF(kPadding, y, inner, height), preview);
        image->setContentMode(ContentMode::ScaleAspectFit);
        image->setImage(Image(picture));
        y += height + kGap;
    }
    // Each part leaves a gap after it, so the last one is taken off again. With a heading alone y
    // is 42 and the card is 42 + 14 - 8 = 48 high.
    preview->setFrame(QRectF(kMargin, 0, width, y + kPadding - kGap));
    return preview;
}

} // namespace

namespace ServiceSheet {

ActionSheet *present(const QString &heading, const QString &text, const QImage &picture, const QStringList &actions,
                     std::function<void(int action)> done)
{
    auto *sheet = new ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(), actions);
    const int cancel = sheet->cancelButtonIndex();
    // The cancel index is captured by value, so the handler need not ask the sheet for it. That
    // index becomes kCancelled and others pass unchanged; an empty done is allowed.
    sheet->setClickedHandler([cancel, done = std::move(done)](ActionSheet *, int index) {
        if (done)
            done(index == cancel ? kCancelled : index);
    });
    Window *window = Application::sharedApplication()->keyWindow();
    // Without a key window a width of 320 is assumed, giving a 304-wide card.
    const qreal width = (window ? window->width() : 320) - 2 * kMargin;
    sheet->addSubview(makePreview(width, heading, text, picture));
    sheet->show();
    return sheet;
}

void showTip(const QString &text)
{
    Window *window = Application::sharedApplication()->keyWindow();
    // With no key window the tip is dropped silently.
    if (!window)
        return;
    // Over the root screen's view, as the app's own tips are.
    ViewController *root = window->rootViewController();
    auto *tip = new ProgressHud(root ? root->view() : static_cast<QWidget *>(window));
    tip->setMode(ProgressHud::Mode::Text);
    tip->setLabelText(text);
    // Each call makes a new tip, so it has to leave the view once hidden or old ones would pile up
    // there.
    tip->setRemoveFromSuperViewOnHide(true);
    tip->show(true);
    tip->hideAfterDelay(true, kTipSeconds);
}

} // namespace ServiceSheet

} // namespace ui
