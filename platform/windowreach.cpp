/*
 * Finds the screen area a window covers, frame included, by asking the X server and widening the
 * toolkit's frame geometry with the answer. It climbs to the outermost ancestor, measures how far
 * that extends past the window on each side, and scales those margins. When a step gives no usable
 * answer, the toolkit's geometry is returned unchanged.
 */
#include "platform/windowreach.h"

#include "platform/x11activation.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb replies are malloc'ed and the caller's to free; a failed request gives null.
template <typename Reply>
ReplyPtr<Reply> own(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

QRect WindowReach(QWidget *w)
{
    const QRect frame = w->frameGeometry();
    xcb_connection_t *c = x11::ToolkitConnection();
    if (!c || !w->isWindow() || !w->windowHandle() || !w->testAttribute(Qt::WA_WState_Created))
        return frame;
    const auto client = xcb_window_t(w->winId());
    // The frame is the window's ancestor right below the root; a window
    // manager nests the window a few levels deep at most.
    xcb_window_t outer = client;
    xcb_window_t root = XCB_NONE;
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (!tree)
            return frame;
        root = tree->root;
        // A parent of XCB_NONE means outer is the root itself.
        if (tree->parent == root || tree->parent == XCB_NONE)
            break;
        outer = tree->parent;
    }
    if (outer == client)
        return frame;
    const auto outerGeometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr));
    const auto clientGeometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    // The client's own x and y are relative to its parent, so its origin is translated to the
    // root's coordinates, which outer's already use.
    const auto clientAt = own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr));
    if (!outerGeometry || !clientGeometry || !clientAt)
        return frame;
    // The reach beyond the window itself, in the screen's pixels, then in the
    // toolkit's (a scaled program's are larger).
    const int border = 2 * outerGeometry->border_width;
    const int left = clientAt->dst_x - outerGeometry->x;
    const int top = clientAt->dst_y - outerGeometry->y;
    // Outer at 100, 820 wide without border, client at 110, 800 wide: 920 - 910 = 10.
    const int right = outerGeometry->x + outerGeometry->width + border - (clientAt->dst_x + clientGeometry->width);
    const int bottom = outerGeometry->y + outerGeometry->height + border - (clientAt->dst_y + clientGeometry->height);
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return frame;
    const qreal ratio = w->windowHandle()->devicePixelRatio();
    // Rounds up so the margin never falls short: 10 pixels at ratio 1.5 become 7.
    const auto logical = [ratio](int pixels) { return int(std::ceil(pixels / ratio)); };
    return frame.united(
        w->geometry().marginsAdded(QMargins(logical(left), logical(top), logical(right), logical(bottom))));
}

}  // namespace platform
