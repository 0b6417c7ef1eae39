/*
 * Paints a picture into a QImage, copies it to a pixmap on the X server and makes that pixmap the
 * window's background, which the server can show without the app drawing. Setting runs one way:
 * find the xcb connection, read the native window's size, depth and visual, pick a QImage format
 * with the same pixel layout, draw, upload in bands, attach. A check that fails on the way returns
 * false before anything is created on the server. Builds without X11 support always return false,
 * and clearing does nothing there.
 */
#include "WindowBackdrop.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtGlobal>

// Where the platform plugin and the build both know X11.
#if defined(ZELVARA_HAVE_XCB) && QT_CONFIG(xcb)
#define ZELVARA_X11_BACKDROP 1
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#endif

namespace ui {

#ifdef ZELVARA_X11_BACKDROP
namespace {

struct FreeReply
{
    // xcb hands out replies allocated with malloc, so they must go back through free, not delete.
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t *x11Connection()
{
    // Null without an application object or when Qt runs on another platform plugin, even in a
    // build that has xcb.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_visualtype_t *visualType(const xcb_setup_t *setup, xcb_visualid_t visual)
{
    // A window's visual may belong to any screen and depth, so all of them are searched.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == visual)
                    return visuals.data;
    return nullptr;
}

int bitsPerPixel(const xcb_setup_t *setup, uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    // Zero for a depth the server does not list, which fails the test for 32 in matchingFormat.
    return 0;
}

// The QImage format whose pixels are, byte for byte, the window's: 32 bits
// a pixel, 8 bits a colour in the usual places, in the server's byte order.
// Anything else (a 16-bit screen, swapped colours) gets no backdrop.
QImage::Format matchingFormat(const xcb_setup_t *setup, uint8_t depth, xcb_visualid_t visual)
{
    const xcb_visualtype_t *type = visualType(setup, visual);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const bool serverLsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (!type || type->_class != XCB_VISUAL_CLASS_TRUE_COLOR || type->red_mask != 0xff0000
        || type->green_mask != 0xff00 || type->blue_mask != 0xff || bitsPerPixel(setup, depth) != 32
        || hostLsbFirst != serverLsbFirst)
        return QImage::Format_Invalid;
    // Depth 24 still takes 32 bits a pixel here; the spare byte carries no alpha, hence RGB32.
    if (depth == 24)
        return QImage::Format_RGB32;
    if (depth == 32)
        return QImage::Format_ARGB32_Premultiplied;
    return QImage::Format_Invalid;
}

bool setX11Backdrop(xcb_connection_t *connection, xcb_window_t window, const QSize &logicalSize,
                    const WindowBackdrop::Draw &draw)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    // A reply is null when its request failed. The empty-size test also keeps the ratio below from
    // dividing by zero.
    if (!geometry || !attributes || geometry->width == 0 || geometry->height == 0 || logicalSize.isEmpty())
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const QImage::Format format = matchingFormat(setup, geometry->depth, attributes->visual);
    if (format == QImage::Format_Invalid)
        return false;

    // Drawn at the window's device pixels, in its own coordinates.
    QImage frame(geometry->width, geometry->height, format);
    // A window 640 pixels wide with a logical width of 320 gets a ratio of 2, so the painter works
    // in logical coordinates.
    frame.setDevicePixelRatio(qreal(geometry->width) / logicalSize.width());
    // A new QImage starts uninitialised; whatever the callback leaves unpainted stays black.
    frame.fill(Qt::black);
    {
        // The scope ends the painter before the pixels are read for upload.
        QPainter painter(&frame);
        draw(painter, QRect(QPoint(0, 0), logicalSize));
    }

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, geometry->depth, pixmap, window, geometry->width, geometry->height);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands that each fit one request (the server's limit, big requests
    // included, less the request's own header).
    const qsizetype stride = frame.bytesPerLine();
    // The limit comes in four-byte units: 65535 gives 262076 bytes after the 64 held back, so a
    // stride of 2560 allows 102 rows a band.
    const qsizetype requestBytes = qsizetype(xcb_get_maximum_request_length(connection)) * 4 - 64;
    const int bandRows = int(std::max<qsizetype>(1, std::min<qsizetype>(requestBytes / stride, frame.height())));
    for (int y = 0; y < frame.height(); y += bandRows) {
        const int rows = std::min(bandRows, frame.height() - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(frame.width()), uint16_t(rows), 0,
                      int16_t(y), 0, geometry->depth, uint32_t(stride * rows), frame.constScanLine(y));
    }
    xcb_free_gc(connection, gc);
    // The window holds the pixmap now; the server frees it with the window's
    // background.
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_pixmap(connection, pixmap);
    // Requests wait in xcb's buffer until flushed.
    xcb_flush(connection);
    return true;
}

} // namespace
#endif

bool WindowBackdrop::set(QWidget *window, const Draw &draw)
{
    if (!window || !window->isWindow() || !draw)
        return false;
#ifdef ZELVARA_X11_BACKDROP
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    // winId() makes the native window if there is none yet, so the background can be set before
    // the first show.
    return setX11Backdrop(connection, xcb_window_t(window->winId()), window->size(), draw);
#else
    return false;
#endif
}

void WindowBackdrop::clear(QWidget *window)
{
#ifdef ZELVARA_X11_BACKDROP
    xcb_connection_t *connection = x11Connection();
    // Without a native window there is no background to clear, and winId() would create one.
    if (!window || !connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection, xcb_window_t(window->winId()), XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace ui
