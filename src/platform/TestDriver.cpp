/*
 * Turns test requests given in twips, key codes and text into Qt mouse and key events, and while a
 * DialogScript lives, answers the platform's dialogs from a script. Mouse calls convert twips to
 * pixels, then Deliver maps the point into the top-level window and sends the event to that
 * window's handle, so Qt routes it to whatever child lies at the point. During a drag, moves and
 * releases go to the drag source's window with a pointer override instead. Key calls map the
 * virtual code to a Qt key and its typed text and send them to the window's focus widget.
 * DialogScript swaps in handlers that take queued answers in order and record what was asked, and
 * it restores the old handlers when destroyed.
 */
#include "platform/TestDriver.h"

#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/QtPicture.h"
#include "platform/QtRuntime.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace platform::testdriver {
namespace {

// Converts each axis on its own, keeping fractions: with a ratio of 15 twips per pixel, x = 150
// becomes 10.0 pixels.
QPointF Pixels(int x, int y) {
    return QPointF(static_cast<double>(x) / kTwipsPerPixelX, static_cast<double>(y) / kTwipsPerPixelY);
}

// One mouse event at a point (pixels) of a widget, sent to its window as the window system would.
bool Deliver(QWidget* widget, QEvent::Type type, int button, int buttons, int shift, QPointF local) {
    // A null widget, a hidden window or a window without a native handle leaves nothing to send
    // to, so the call reports false.
    if (!widget) return false;
    QWidget* window = widget->window();
    if (!window->isVisible() || !window->windowHandle()) return false;
    // The event goes to the top-level window, not to the widget, so the point must be in window
    // coordinates.
    const QPointF inWindow = widget->mapTo(window, local);
    QWidget* source = DragSource();
    // Only moves and releases are redirected; a press during a drag takes the normal path below.
    if (source && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        // The mouse still belongs to the window the drag began in: the event goes there, and the
        // drag learns from us where the pointer is.
        QWidget* under = window->childAt(inWindow.toPoint());
        // A point on no child falls back to the window itself.
        if (!under) under = window;
        const QPointF there = under->mapFrom(window, inWindow);
        QWidget* sourceWindow = source->window();
        // A source window without a native handle cannot receive events, so the drag is told the
        // move or drop directly at the widget under the point.
        if (!sourceWindow->windowHandle()) {
            if (type == QEvent::MouseMove)
                DragMovedTo(under, there);
            else
                DropOn(under, there);
            return true;
        }
        // The event below carries only the source widget's corner; the override is what tells the
        // drag where the pointer really is. It is cleared straight after the send so later events
        // are not affected.
        SetPointerOverride(under, there);
        const QPointF inSource = source->mapTo(sourceWindow, QPointF(0, 0));
        QMouseEvent event(type, inSource, sourceWindow->mapToGlobal(inSource), QtButtonOf(button),
                          type == QEvent::MouseMove ? QtButtonOf(buttons) : Qt::NoButton,
                          QtModifiersOf(shift));
        QApplication::sendEvent(sourceWindow->windowHandle(), &event);
        SetPointerOverride(nullptr, QPointF());
        return true;
    }
    // The held-button mask is built bit by bit: buttons = 5 gives QtButtonOf(1) | QtButtonOf(4).
    // Bits other than 1, 2 and 4 are dropped.
    Qt::MouseButtons held;
    for (int mask : {1, 2, 4})
        if (buttons & mask) held |= QtButtonOf(mask);
    QMouseEvent event(type, inWindow, window->mapToGlobal(inWindow), QtButtonOf(button), held,
                      QtModifiersOf(shift));
    QApplication::sendEvent(window->windowHandle(), &event);
    return true;
}

// A press reports its own button as held. A release reports none held.
bool Press(QWidget* w, int button, int shift, QPointF p) {
    return Deliver(w, QEvent::MouseButtonPress, button, button, shift, p);
}
bool Release(QWidget* w, int button, int shift, QPointF p) {
    return Deliver(w, QEvent::MouseButtonRelease, button, 0, shift, p);
}
bool ClickIn(QWidget* w, QPointF p) {
    return Press(w, 1, 0, p) && Release(w, 1, 0, p);
}
bool DoubleClickIn(QWidget* w, QPointF p) {
    // The sequence is press, release, double-click, release: the double-click event stands in for
    // the second press. It stops at the first step that fails.
    return ClickIn(w, p) && Deliver(w, QEvent::MouseButtonDblClick, 1, 1, 0, p) && Release(w, 1, 0, p);
}
QPointF Centre(const QWidget* w) {
    // A null widget gives the origin. Deliver then rejects the null widget anyway.
    return w ? QPointF(w->width() / 2.0, w->height() / 2.0) : QPointF();
}
QWidget* SurfaceWidget(const ControlSurface& s) {
    return ToQWidget(s.Handle());
}
// A point of a surface (twips from its corner), in its widget's pixels.
QPointF SurfacePixels(const ControlSurface& s, int x, int y) {
    // Surface twips count from the surface's own corner, so the result is shifted by the top-left
    // of the widget's ControlFrame.
    return Pixels(x, y) + ControlFrame(SurfaceWidget(s)).topLeft();
}

// The text a key types, for keys that type one.
QString TextOfKey(int keyCode, int shift) {
    // Any key held with Ctrl or Alt types nothing.
    if (shift & (keys::kCtrl | keys::kAlt)) return {};
    // Letters map by offset: kA + 2 types "c", or "C" with Shift.
    if (keyCode >= keys::kA && keyCode < keys::kA + 26)
        return QChar((shift & keys::kShift ? 'A' : 'a') + (keyCode - keys::kA));
    if (keyCode >= keys::kDigit0 && keyCode <= keys::kDigit0 + 9)
        return QChar('0' + (keyCode - keys::kDigit0));
    // Keypad digits type the same text as the digit row.
    if (keyCode >= keys::kNumpad0 && keyCode <= keys::kNumpad0 + 9)
        return QChar('0' + (keyCode - keys::kNumpad0));
    // Of the other keys, only these four type text; the rest send the key with empty text.
    switch (keyCode) {
    case keys::kReturn:
        return QStringLiteral("\r");
    case keys::kEscape:
        return QStringLiteral("\x1b");
    case keys::kBack:
        return QStringLiteral("\b");
    case keys::kSpace:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

// The target is the window's focus widget, or the window itself when nothing has focus.
QWidget* KeyTarget(const Form& form) {
    QWidget* window = WindowWidgetOf(form);
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

void SendKey(QWidget* target, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, qtKey, modifiers, text);
    QApplication::sendEvent(target, &event);
}

bool Key(const Form& form, QEvent::Type type, int keyCode, int shift) {
    bool keypad = false;
    const int qtKey = QtKeyOf(keyCode, keypad);
    // A key with no Qt equivalent is not sent, and the call reports false.
    if (qtKey == Qt::Key_unknown) return false;
    Qt::KeyboardModifiers modifiers = QtModifiersOf(shift);
    // QtKeyOf reports through `keypad` whether the code is a keypad key, which adds
    // KeypadModifier.
    if (keypad) modifiers |= Qt::KeypadModifier;
    SendKey(KeyTarget(form), type, qtKey, modifiers, TextOfKey(keyCode, shift));
    return true;
}

} // namespace

// Control and form coordinates are twips from the widget's own origin, unlike surfaces.
bool MouseDown(const Control& c, int button, int shift, int x, int y) {
    return Press(WidgetOf(c), button, shift, Pixels(x, y));
}
bool MouseMove(const Control& c, int buttons, int shift, int x, int y) {
    return Deliver(WidgetOf(c), QEvent::MouseMove, 0, buttons, shift, Pixels(x, y));
}
bool MouseUp(const Control& c, int button, int shift, int x, int y) {
    return Release(WidgetOf(c), button, shift, Pixels(x, y));
}
bool MouseDown(const Form& f, int button, int shift, int x, int y) {
    return Press(ClientWidgetOf(f), button, shift, Pixels(x, y));
}
bool MouseMove(const Form& f, int buttons, int shift, int x, int y) {
    return Deliver(ClientWidgetOf(f), QEvent::MouseMove, 0, buttons, shift, Pixels(x, y));
}
bool MouseUp(const Form& f, int button, int shift, int x, int y) {
    return Release(ClientWidgetOf(f), button, shift, Pixels(x, y));
}
bool MouseDown(const ControlSurface& s, int button, int shift, int x, int y) {
    return Press(SurfaceWidget(s), button, shift, SurfacePixels(s, x, y));
}
bool MouseMove(const ControlSurface& s, int buttons, int shift, int x, int y) {
    return Deliver(SurfaceWidget(s), QEvent::MouseMove, 0, buttons, shift, SurfacePixels(s, x, y));
}
bool MouseUp(const ControlSurface& s, int button, int shift, int x, int y) {
    return Release(SurfaceWidget(s), button, shift, SurfacePixels(s, x, y));
}

bool Click(const Control& c) {
    return ClickIn(WidgetOf(c), Centre(WidgetOf(c)));
}
bool Click(const Control& c, int x, int y) {
    return ClickIn(WidgetOf(c), Pixels(x, y));
}
bool Click(const Form& f, int x, int y) {
    return ClickIn(ClientWidgetOf(f), Pixels(x, y));
}
bool DoubleClick(const Control& c) {
    return DoubleClickIn(WidgetOf(c), Centre(WidgetOf(c)));
}
bool DoubleClick(const Control& c, int x, int y) {
    return DoubleClickIn(WidgetOf(c), Pixels(x, y));
}
bool DoubleClick(const Form& f, int x, int y) {
    return DoubleClickIn(ClientWidgetOf(f), Pixels(x, y));
}

// The key-up is sent only if the key-down succeeded.
bool PressKey(const Form& form, int keyCode, int shift) {
    return KeyDown(form, keyCode, shift) && KeyUp(form, keyCode, shift);
}
bool KeyDown(const Form& form, int keyCode, int shift) {
    return Key(form, QEvent::KeyPress, keyCode, shift);
}
bool KeyUp(const Form& form, int keyCode, int shift) {
    return Key(form, QEvent::KeyRelease, keyCode, shift);
}

namespace {

bool TypeQString(const Control& control, const QString& text) {
    QWidget* widget = WidgetOf(control);
    // A missing or disabled control types nothing and reports false.
    if (!widget || !widget->isEnabled()) return false;
    widget->setFocus(Qt::OtherFocusReason);
    // The target is whatever the window reports as focused after setFocus, falling back to the
    // control.
    QWidget* focus = widget->window()->focusWidget();
    QWidget* target = focus ? focus : widget;
    // Each QChar becomes one press and one release. "\r\n" therefore types two Returns, and a
    // character outside the BMP arrives as two events, one per UTF-16 unit.
    for (QChar c : text) {
        int key = 0;
        QString typed(c);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            key = Qt::Key_Return;
            typed = QStringLiteral("\r");
        } else if (c.isLetterOrNumber() && c.unicode() < 128) {
            key = c.toUpper().unicode();
        } else if (c == QLatin1Char(' ')) {
            key = Qt::Key_Space;
        }
        SendKey(target, QEvent::KeyPress, key, Qt::NoModifier, typed);
        SendKey(target, QEvent::KeyRelease, key, Qt::NoModifier, typed);
    }
    return true;
}

} // namespace

bool TypeText(const Control& control, const std::string& text) {
    // The text is converted with ToQString, while TypeUtf8 decodes it as UTF-8.
    return TypeQString(control, ToQString(text));
}

bool TypeUtf8(const Control& control, const std::string& utf8) {
    return TypeQString(control, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool ChooseMenu(Form& form, const std::string& caption) {
    Menu* item = form.Menus().FindChoosable(caption);
    // No visible, enabled item with that caption means nothing is chosen.
    if (!item) return false;
    item->Choose();
    return true;
}

bool PressCloseBox(Form& form) {
    // QWidget::close returns false when the close event is ignored.
    return WindowWidgetOf(form)->close();
}

Picture Grab(const Form& form) {
    return form.Grab();
}
Picture Grab(const Control& control) {
    QWidget* widget = WidgetOf(control);
    // A missing widget gives an empty Picture.
    return widget ? PictureAccess::FromImage(widget->grab().toImage()) : Picture();
}

// DialogScript

SimulatedDesktop::SimulatedDesktop(TwipRect workArea, int frameLeft, int frameTop, int frameRight,
                                   int frameBottom) {
    // The frame widths are passed in the order left, top, right, bottom. The destructor passes
    // nullopt to end the simulation.
    SimulateDesktop(workArea, std::array<int, 4>{frameLeft, frameTop, frameRight, frameBottom});
}
SimulatedDesktop::~SimulatedDesktop() {
    SimulateDesktop(std::nullopt, std::nullopt);
}

DialogScript::DialogScript() {
    // Each Set*Handler returns the handler it replaces, which the destructor puts back. The
    // lambdas capture `this`, so they are valid only while the script lives.
    oldMessage_ = SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    oldQuestion_ = SetQuestionHandler([this](const std::string& text) {
        questions_.push_back(text);
        auto answer = Next(Kind::YesNo, text);
        // An unanswered question, or an answer with no value, counts as No.
        return answer && answer->yes.value_or(false);
    });
    oldChoice_ = SetChoiceHandler([this](const std::string& text) -> std::optional<bool> {
        questions_.push_back(text);
        auto answer = Next(Kind::YesNoCancel, text);
        // Unanswered or nullopt means Cancel.
        return answer ? answer->yes : std::nullopt;
    });
    oldInput_ =
        SetInputHandler([this](const std::string& prompt, const std::string&) -> std::optional<std::string> {
            questions_.push_back(prompt);
            auto answer = Next(Kind::Input, prompt);
            return answer ? answer->text : std::nullopt;
        });
    oldFile_ = SetFileHandler([this](bool, const FileRequest& request) -> std::optional<std::string> {
        // The request is recorded even when no answer fits.
        files_.push_back(request);
        auto answer = Next(Kind::File, request.title);
        return answer ? answer->text : std::nullopt;
    });
    oldColour_ = SetColourHandler([this](Colour) -> std::optional<Colour> {
        // The current colour is ignored. A missing answer is reported under the name "colour".
        auto answer = Next(Kind::Colour, "colour");
        return answer ? answer->colour : std::nullopt;
    });
    // Documents are always accepted and consume no answer.
    oldDocument_ = SetDocumentHandler([this](const std::string& file) {
        documents_.push_back(file);
        return true;
    });
    oldModal_ = SetModalHandler([this](Form& form) {
        auto answer = Next(Kind::Modal, form.Caption());
        // A missing answer or empty actions runs nothing on the form.
        if (answer && answer->actions) answer->actions(form);
    });
    oldPopup_ = SetPopupHandler([this](const Menu& menu) -> std::string {
        auto answer = Next(Kind::Popup, menu.Caption());
        // A missing or empty caption dismisses the menu.
        if (!answer || !answer->text || answer->text->empty()) return {};
        // An unknown caption is recorded as a problem but still returned as the choice.
        if (!menu.FindChoosable(*answer->text))
            problems_.push_back("pop-up menu has no visible item \"" + *answer->text + "\"");
        return *answer->text;
    });
}

DialogScript::~DialogScript() {
    SetMessageHandler(oldMessage_);
    SetQuestionHandler(oldQuestion_);
    SetChoiceHandler(oldChoice_);
    SetInputHandler(oldInput_);
    SetFileHandler(oldFile_);
    SetColourHandler(oldColour_);
    SetDocumentHandler(oldDocument_);
    SetModalHandler(oldModal_);
    SetPopupHandler(oldPopup_);
}

DialogScript& DialogScript::AnswerYesNo(bool yes) {
    // Aggregate order: kind, yes, text, colour, actions.
    answers_.push_back(Answer{Kind::YesNo, yes, {}, {}, {}});
    return *this;
}
DialogScript& DialogScript::AnswerYesNoCancel(std::optional<bool> yes) {
    answers_.push_back(Answer{Kind::YesNoCancel, yes, {}, {}, {}});
    return *this;
}
DialogScript& DialogScript::AnswerInput(std::optional<std::string> text) {
    answers_.push_back(Answer{Kind::Input, {}, std::move(text), {}, {}});
    return *this;
}
DialogScript& DialogScript::AnswerFile(std::optional<std::string> path) {
    answers_.push_back(Answer{Kind::File, {}, std::move(path), {}, {}});
    return *this;
}
DialogScript& DialogScript::AnswerColour(std::optional<Colour> colour) {
    answers_.push_back(Answer{Kind::Colour, {}, {}, colour, {}});
    return *this;
}
DialogScript& DialogScript::AnswerPopup(const std::string& caption) {
    // The caption is stored even when it is empty; the pop-up handler treats "" as dismissing the
    // menu.
    answers_.push_back(Answer{Kind::Popup, {}, caption, {}, {}});
    return *this;
}
DialogScript& DialogScript::AnswerModal(std::function<void(Form&)> actions) {
    answers_.push_back(Answer{Kind::Modal, {}, {}, {}, std::move(actions)});
    return *this;
}

const char* DialogScript::NameOf(Kind kind) {
    switch (kind) {
    case Kind::YesNo:
        return "yes/no question";
    case Kind::YesNoCancel:
        return "yes/no/cancel question";
    case Kind::Input:
        return "input box";
    case Kind::File:
        return "file chooser";
    case Kind::Colour:
        return "colour chooser";
    case Kind::Popup:
        return "pop-up menu";
    // Modal is the only kind left for the default case.
    default:
        return "modal form";
    }
}

std::optional<DialogScript::Answer> DialogScript::Next(Kind kind, const std::string& what) {
    // Only the front answer is considered. A mismatched one is not consumed, so a yes/no answer
    // queued before an input box stays queued, and the problem reads: unanswered input box "Name"
    // (next answer is for a yes/no question).
    if (answers_.empty() || answers_.front().kind != kind) {
        problems_.push_back(std::string("unanswered ") + NameOf(kind) + " \"" + what + "\"" +
                            (answers_.empty() ? ""
                                              : std::string(" (next answer is for a ") +
                                                    NameOf(answers_.front().kind) + ")"));
        return std::nullopt;
    }
    // The answer is moved out before it is popped.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

std::vector<std::string> DialogScript::Problems() const {
    // Leftover answers are reported on each call without being consumed.
    std::vector<std::string> all = problems_;
    for (const Answer& left : answers_)
        all.push_back(std::string("answer for a ") + NameOf(left.kind) + " was not used");
    return all;
}

} // namespace platform::testdriver
