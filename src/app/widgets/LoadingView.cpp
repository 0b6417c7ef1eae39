/*
 * Gives RotationImageView its interval and its two pictures, each looked up by name whenever it is
 * asked for.
 */
#include "app/widgets/LoadingView.h"

LoadingView::LoadingView(const QRectF &frame, QWidget *parent) : RotationImageView(frame, kIntervalMs, parent) { }

LoadingView::~LoadingView() = default;

ui::Image LoadingView::image1() const
{
    return ui::Image::named(QStringLiteral("loadingpic2"));
}

ui::Image LoadingView::image2() const
{
    return ui::Image::named(QStringLiteral("loadingpic1"));
}
