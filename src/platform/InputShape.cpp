// The pointer's way through a window of ours. Qt's flag for a window that takes no input does not
// reach the X server for a tip window: the server keeps the window's whole box as its input shape,
// finds it under the pointer and sends it the clicks meant for what lies below. An empty input
// shape set on the native window itself lets the server look through it, with a window manager or
// without one.
#include "platform/QtRuntime.h"

#include <QGuiApplication>
#include <QWindow>

// The X headers come last: their macros (None, Bool, Status, Unsorted) would rewrite Qt's names.
#if defined(KARVEL_X11_SHAPE)
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace platform {

void LetPointerThrough(QWidget* window) {
#if defined(KARVEL_X11_SHAPE)
    QWindow* native = window ? window->windowHandle() : nullptr;
    if (!native || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    XShapeCombineRectangles(display, static_cast<::Window>(native->winId()), ShapeInput, 0, 0, nullptr, 0,
                            ShapeSet, Unsorted);
    XFlush(display);
#else
    (void)window;
#endif
}

} // namespace platform
