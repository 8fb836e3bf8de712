// The pointer's looks: the shapes a control asks for by number, and the hourglass of a long piece
// of work (see ControlSurface.h).
#include "platform/ControlSurface.h"

#include "platform/QtRuntime.h"

#include <QApplication>

namespace platform {

namespace {

int g_busy = 0;

} // namespace

Qt::CursorShape CursorShapeOf(int shape) {
    switch (shape) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

BusyPointer::BusyPointer() {
    if (g_busy++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyPointer::~BusyPointer() {
    if (--g_busy == 0 && qApp) QApplication::restoreOverrideCursor();
}
bool BusyPointer::Shown() {
    return g_busy > 0;
}

} // namespace platform
