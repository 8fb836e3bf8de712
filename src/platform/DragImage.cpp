// The picture of a control dragged between windows, following the pointer: the drag begins from a
// menu (a hand card's "Move to desktop") with no button held, and without a picture under the
// pointer nothing would tell the player that the next click lays the card down. The pointer holds
// the picture at its top left corner, or, once it has passed over the dragged control itself, at
// the point where it met it: the point the drop lays under the pointer.
#include "platform/QtRuntime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

namespace platform {
namespace {

class DragImageWidget : public QWidget {
  public:
    explicit DragImageWidget(QPixmap picture)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus),
          picture_(std::move(picture)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        resize(picture_.size());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, picture_);
    }

  private:
    QPixmap picture_;
};

struct DragImage {
    QPointer<DragImageWidget> widget;
    QPointer<QWidget> source;
    QPointF hotSpot;
    bool hotSpotKnown = false;
};
DragImage g_image;

// What the control shows, see-through where its mask leaves it out.
QPixmap PictureOf(QWidget* source) {
    const QPixmap drawn = source->grab();
    if (source->mask().isEmpty()) return drawn;
    QPixmap masked(drawn.size());
    masked.setDevicePixelRatio(drawn.devicePixelRatio());
    masked.fill(Qt::transparent);
    QPainter painter(&masked);
    painter.setClipRegion(source->mask());
    painter.drawPixmap(0, 0, drawn);
    return masked;
}

void PlaceAt(QPoint global) {
    if (!g_image.widget) return;
    g_image.widget->move(global - g_image.hotSpot.toPoint());
    if (!g_image.widget->isVisible()) {
        g_image.widget->show();
        LetPointerThrough(g_image.widget);
    }
}

} // namespace

void ShowDragImage(QWidget* source) {
    HideDragImage();
    if (!source) return;
    g_image.source = source;
    g_image.hotSpotKnown = false;
    g_image.hotSpot = QPointF();
    g_image.widget = new DragImageWidget(PictureOf(source));
    // A control that goes during the drag (its window closed) takes its picture with it.
    QObject::connect(source, &QObject::destroyed, g_image.widget, [] { HideDragImage(); });
    PlaceAt(QCursor::pos());
}

void MoveDragImage(QWidget* over, QPointF local, QPointF global) {
    if (!g_image.widget) return;
    if (!g_image.hotSpotKnown && over && over == g_image.source) {
        g_image.hotSpotKnown = true;
        g_image.hotSpot = local;
    }
    PlaceAt(global.toPoint());
}

void HideDragImage() {
    if (g_image.widget) {
        g_image.widget->hide();
        DisposeWhenIdle(g_image.widget.data());
    }
    g_image = DragImage{};
}

bool IsDragImage(const QWidget* widget) {
    return widget && g_image.widget && widget->window() == g_image.widget.data();
}

} // namespace platform
