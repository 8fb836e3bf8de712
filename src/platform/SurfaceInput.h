// The tests' mouse and keys on the program's surfaces: input delivered to a window the way the
// window system delivers it, without a real pointer or keyboard. Linked by the tests alone.
#pragma once

#include "platform/ControlSurface.h"

namespace platform {

// A left click at a point (pixels) of a top-level surface's window, delivered the way the window
// system delivers it: to whichever surface shows a pixel there. Shows the window if needed.
void ClickAt(ControlSurface& window, int x, int y);

// One step of the mouse at a point of a top-level surface's window, as the window system
// delivers it: a press goes to the surface under the point; moves and the release go to it until
// the buttons are up, wherever the pointer is; a move with no button held goes to the surface
// under the pointer, which sees the pointer enter, and the one it left sees it leave.
enum class MouseAction { Press, Move, Release };
void MouseAt(ControlSurface& window, MouseAction action, int x, int y, int button = 1);

// A key going down (or repeating while held) or coming up on a surface, as the window system
// delivers it to the surface with the focus; `keyCode` as in OnKeyDown.
enum class KeyAction { Down, Repeat, Up };
void KeyAt(ControlSurface& surface, KeyAction action, int keyCode);

} // namespace platform
