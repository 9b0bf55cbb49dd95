/*
 * Reads the part of the root-window wallpaper pixmap under a rectangle and reports when the pixmap
 * property changes. The constructor takes Qt's connection and screen, interns both property atoms
 * and makes sure the root delivers property changes; without a screen `x_` stays empty, pieceUnder
 * answers NoDisplay and the filter ignores everything. pieceUnder tries each property in turn:
 * publishedPixmap reads the pixmap id, and readPiece fetches the pixmap's size, clips the area,
 * gets the image and converts it with the layout from layoutFor. nativeEventFilter watches Qt's
 * event stream for changes of either property.
 */
#include "platform/x11/RootPixmapWallpaper.h"

#include "platform/x11/QtXcbConnection.h"
#include "platform/x11/ZPixmapImage.h"

#include <QCoreApplication>

#include <array>

namespace horalume {

struct RootPixmapWallpaper::Connection {
    xcb_connection_t* c;
    xcb_screen_t* screen;
    // _XROOTPMAP_ID first, then ESETROOT_PMAP_ID.
    std::array<xcb_atom_t, 2> properties; // in the order they are asked
};

namespace {

// The pixmap id a wallpaper setter left in property of the root window; none when absent.
std::optional<xcb_pixmap_t> publishedPixmap(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const x11::XcbPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_ANY, 0, 1), nullptr));
    // Only one 32-bit item is read (offset 0, length 1); any other format, or fewer than four
    // bytes, counts as no pixmap.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    const xcb_pixmap_t pixmap = *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
    if (pixmap == XCB_PIXMAP_NONE)
        return std::nullopt;
    return pixmap;
}

PixelLayout layoutFor(xcb_connection_t* c, const xcb_screen_t* screen, int depth)
{
    PixelLayout layout;
    layout.depth = depth;
    const xcb_setup_t* setup = xcb_get_setup(c);
    layout.leastSignificantByteFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // If several pixmap formats share the depth, the last one listed sets bitsPerPixel.
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == depth)
            layout.bitsPerPixel = f.data->bits_per_pixel;
    }
    // A wallpaper is drawn for the root window's visual; its masks say where red, green and blue are.
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                layout.redMask = v.data->red_mask;
                layout.greenMask = v.data->green_mask;
                layout.blueMask = v.data->blue_mask;
            }
        }
    }
    return layout;
}

WallpaperResult readPiece(xcb_connection_t* c, const xcb_screen_t* screen, xcb_pixmap_t pixmap, const QRect& area)
{
    xcb_generic_error_t* error = nullptr;
    const x11::XcbPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), &error));
    const x11::ErrorPtr geometryError(error);
    // The error itself is not inspected: a null reply alone means the pixmap no longer exists.
    if (!geometry)
        return WallpaperError::PixmapGone;

    // Example: a 1920x1080 pixmap and area (1800,1000,200,200) clip to (1800,1000,120,80); an area
    // wholly outside gives an empty rectangle.
    const QRect visible = area.intersected(QRect(0, 0, geometry->width, geometry->height));
    if (visible.isEmpty())
        return WallpaperError::OutsideWallpaper;

    error = nullptr;
    const x11::XcbPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, int16_t(visible.x()), int16_t(visible.y()),
                      uint16_t(visible.width()), uint16_t(visible.height()), ~0u),
        &error));
    const x11::ErrorPtr imageError(error);
    if (!image)
        return WallpaperError::PixmapGone; // freed between the two requests
    // Only images of the root depth are decoded, because layoutFor takes its colour masks from the
    // root visual.
    if (image->depth != screen->root_depth)
        return WallpaperError::UnsupportedFormat;

    const auto pixels = ImageFromZPixmap(xcb_get_image_data(image.get()), xcb_get_image_data_length(image.get()),
                                         visible.width(), visible.height(), layoutFor(c, screen, image->depth));
    if (!pixels)
        return WallpaperError::UnsupportedFormat;
    // The offset places the piece inside the requested area: area (-100,0,300,50) clipped to x 0
    // gives offset (100,0).
    return WallpaperPiece{*pixels, visible.topLeft() - area.topLeft()};
}

} // namespace

RootPixmapWallpaper::RootPixmapWallpaper(QObject* parent)
    : DesktopWallpaper(parent)
{
    xcb_connection_t* c = QtXcbConnection();
    xcb_screen_t* screen = QtXcbScreen(c);
    if (!screen)
        return;
    // Interned with onlyIfExists false, so the atoms exist even before any setter has published
    // one, and a later publication is recognised.
    x_.reset(new Connection{c, screen, {InternAtom(c, "_XROOTPMAP_ID"), InternAtom(c, "ESETROOT_PMAP_ID")}});

    // Qt listens to the root window's properties already; make sure of it without taking Qt's other
    // events away (the event mask is per client, so ours is Qt's).
    const x11::XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, screen->root), nullptr));
    const uint32_t mask = attributes ? attributes->your_event_mask : 0;
    // Adding the bit to the mask as read, rather than setting it alone, keeps the events Qt asked
    // for.
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t wanted = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(c);
    }
    // Installed only once `x_` exists; the destructor removes it under the same condition.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RootPixmapWallpaper::~RootPixmapWallpaper()
{
    // During teardown the application may already be gone, and then there is no filter list left
    // to remove from.
    if (x_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

WallpaperResult RootPixmapWallpaper::pieceUnder(const QRect& area)
{
    if (!x_)
        return WallpaperError::NoDisplay;
    // NoRootPixmap stays the answer only when neither property names a pixmap.
    WallpaperResult result = WallpaperError::NoRootPixmap;
    for (const xcb_atom_t property : x_->properties) {
        const auto pixmap = publishedPixmap(x_->c, x_->screen->root, property);
        if (!pixmap)
            continue;
        result = readPiece(x_->c, x_->screen, *pixmap, area);
        // A freed _XROOTPMAP_ID may leave a live ESETROOT_PMAP_ID behind (or the other way round).
        if (!std::holds_alternative<WallpaperError>(result) || std::get<WallpaperError>(result) != WallpaperError::PixmapGone)
            return result;
    }
    return result;
}

bool RootPixmapWallpaper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!x_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client; masking it lets sent property
    // notifications count too.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window == x_->screen->root
        && (notify->atom == x_->properties[0] || notify->atom == x_->properties[1]))
        emit changed();
    return false; // Qt and others still see it
}

} // namespace horalume

#include "moc_RootPixmapWallpaper.cpp"
