// Input delivered to a surface's window the way the window system delivers it: clicks and moves
// at a point of the window go to whichever surface shows a pixel there, keys to the surface with
// the focus (see ControlSurface.h).
#include "platform/ControlSurface.h"

#include "platform/QtRuntime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace platform {

void ClickAt(ControlSurface& window, int x, int y) {
    MouseAt(window, MouseAction::Press, x, y);
    MouseAt(window, MouseAction::Release, x, y);
}

void MouseAt(ControlSurface& window, MouseAction action, int x, int y, int button) {
    // The buttons held between a press and its release, as the window system remembers them.
    static Qt::MouseButtons held;
    QWidget* widget = ToQWidget(window.Handle());
    if (!widget) return;
    widget = widget->window();
    if (!widget->isVisible()) widget->show();
    QWindow* handle = widget->windowHandle();
    if (!handle) return;
    const Qt::MouseButton qtButton = button == 2   ? Qt::RightButton
                                     : button == 4 ? Qt::MiddleButton
                                                   : Qt::LeftButton;
    QPointF local(x, y);
    QPointF global = widget->mapToGlobal(local);
    // The window system tells a window first that the pointer came over it; the window passes
    // that on to the surface under the pointer.
    static QPointer<QWindow> pointerWindow;
    if (pointerWindow != handle) {
        if (pointerWindow) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(pointerWindow, &leave);
        }
        pointerWindow = handle;
        QEnterEvent enter(local, local, global);
        QApplication::sendEvent(handle, &enter);
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton changed = Qt::NoButton;
    switch (action) {
    case MouseAction::Press:
        type = QEvent::MouseButtonPress;
        changed = qtButton;
        held |= qtButton;
        break;
    case MouseAction::Move:
        break;
    case MouseAction::Release:
        type = QEvent::MouseButtonRelease;
        changed = qtButton;
        held &= ~Qt::MouseButtons(qtButton);
        break;
    }
    QMouseEvent event(type, local, global, changed, held, Qt::NoModifier);
    QApplication::sendEvent(handle, &event);
}

void KeyAt(ControlSurface& surface, KeyAction action, int keyCode) {
    QWidget* widget = ToQWidget(surface.Handle());
    if (!widget) return;
    bool keypad = false;
    int key = QtKeyOf(keyCode, keypad);
    QString text = keyCode >= 0x20 && keyCode < 0x7F ? QString(QChar(keyCode)) : QString();
    if (keyCode == 13) text = QStringLiteral("\r");
    if (keyCode == 27) text = QString(QChar(27));
    const bool up = action == KeyAction::Up;
    QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, key,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier, text, action == KeyAction::Repeat);
    QApplication::sendEvent(widget, &event);
}

} // namespace platform
