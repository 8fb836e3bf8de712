/*
 * Implements the stock controls (label, text box, command button, check box, option button, frame)
 * over Qt widgets, and reports where a container's visible controls lie. Each control builds its
 * widget with Make and reaches it again through As, which casts the widget its Control base holds.
 * CopyDesign on every type runs the base copy first, then copies that type's own properties only
 * when the source is of the same type. Text crosses between CR LF lines and Qt's LF lines at the
 * label caption and the text box. The placement helpers walk a container's widget tree and give
 * each visible control's shown rectangle in twips, in the container's coordinates.
 */
#include "platform/Controls.h"

#include "platform/QtRuntime.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

namespace platform {
namespace {

// The widget is a child of the parent's QWidget, so the Qt parent, when there is one, owns and
// deletes it.
template <class W> W* Make(NativeWidget* parent) {
    return new W(ToQWidget(parent));
}
// An unchecked cast: W must be the widget's own type or one of its bases, as built in the
// control's constructor.
template <class W> W* As(const Control& c) {
    return static_cast<W*>(WidgetOf(c));
}

// Check boxes and option buttons take a click anywhere on them, not only on their mark and text.
template <class B> class WholeButton : public B {
  public:
    using B::B;

  protected:
    // Any point inside the widget's rectangle counts as a hit, so a click beside the text still
    // toggles the button.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Multi-line text boxes hold lines ended by CR LF, as the windows write them.
QString FromWindowsText(const std::string& text) {
    // Each CR LF pair becomes one LF, so "a\r\nb" gives "a\nb"; a lone CR is kept as it is.
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Each LF becomes CR LF, so the editor's "a\nb" comes back as "a\r\nb".
std::string ToWindowsText(QString text) {
    return FromQString(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

} // namespace

// Label

namespace {

// A label shows its container's background (a frame's, a form's, a picture's) unless it is given
// a colour of its own: the system's button face of a new control is the colour it was not given.
class LabelWidget : public QLabel {
  public:
    // With auto fill off Qt paints no background of its own, so paintEvent alone decides whether
    // the label covers its container.
    explicit LabelWidget(QWidget* parent) : QLabel(parent) { setAutoFillBackground(false); }
    // Set by the Label constructor and cleared by its destructor, so a paint that comes after the
    // Label is gone fills nothing.
    const Label* label = nullptr;
    // False for back style 0: the label then paints only its text.
    bool opaque = true;

  protected:
    void paintEvent(QPaintEvent* event) override {
        // Fills with the palette's window colour only when opaque and the back colour is not
        // system colour 15; a label given kSystemColourFlag | 15 therefore still shows its
        // container through.
        if (opaque && label && label->BackColor() != (kSystemColourFlag | 15)) {
            QPainter painter(this);
            painter.fillRect(rect(), palette().color(QPalette::Window));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

Label::Label(NativeWidget* parent) : Control(ToNativeWidget(Make<LabelWidget>(parent)), true) {
    As<LabelWidget>(*this)->label = this;
    As<QLabel>(*this)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
// Clears the widget's back-pointer, because the widget can still receive paint events after this
// object is gone.
Label::~Label() {
    if (auto* widget = As<LabelWidget>(*this)) widget->label = nullptr;
}
std::string Label::Caption() const {
    return FromQString(As<QLabel>(*this)->text());
}
void Label::SetCaption(const std::string& caption) {
    // With auto size on, the label is resized to the new text at once.
    As<QLabel>(*this)->setText(FromWindowsText(caption));
    if (autoSize_) As<QLabel>(*this)->adjustSize();
}
int Label::Alignment() const {
    const Qt::Alignment a = As<QLabel>(*this)->alignment();
    // Right is tested first: right gives 1, horizontal centre gives 2, anything else gives 0.
    return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}
void Label::SetAlignment(int alignment) {
    // 1 is right, 2 is centre and any other number is left; the text always sits at the top.
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    As<QLabel>(*this)->setAlignment(h | Qt::AlignTop);
}
void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    // Turning auto size off keeps the current size; only turning it on resizes.
    if (autoSize) As<QLabel>(*this)->adjustSize();
}
void Label::SetWordWrap(bool wrap) {
    As<QLabel>(*this)->setWordWrap(wrap);
}
void Label::SetBackStyle(int style) {
    // Any style other than 0 makes the label opaque; update asks for a repaint with the new
    // setting.
    As<LabelWidget>(*this)->opaque = style != 0;
    As<QLabel>(*this)->update();
}
void Label::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    // autoSize_ is copied before SetCaption, so the copied caption resizes this label when the
    // source had auto size on.
    if (auto* other = dynamic_cast<const Label*>(&base)) {
        As<QLabel>(*this)->setAlignment(As<QLabel>(*other)->alignment());
        As<QLabel>(*this)->setWordWrap(As<QLabel>(*other)->wordWrap());
        As<LabelWidget>(*this)->opaque = As<LabelWidget>(*other)->opaque;
        autoSize_ = other->autoSize_;
        SetCaption(other->Caption());
    }
}

// TextBox

struct TextBox::Impl {
    // Exactly one of line and lines is set, by the constructor. QPointer turns null when its
    // widget is deleted, and the accessors then return empty defaults.
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> lines;
    // 0 means no limit; it is never negative.
    int maxLength = 0;
    // The installed SelectAllOnFocus filter, or null when there is none; the box widget is its Qt
    // parent.
    QObject* selectOnFocus = nullptr;
};

namespace {

// A box of several lines takes plain text alone from a paste or a drop, and nothing when what is
// offered holds no text (an empty clipboard, a picture): the editor's own reading of such data
// dereferences a list of formats it never checked for being empty, and ends the program.
class PlainTextBox : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        // Accepts only a non-empty text, so a picture or an empty clipboard inserts nothing.
        return source && source->hasText() && !source->text().isEmpty();
    }
    void insertFromMimeData(const QMimeData* source) override {
        // insertPlainText drops any formatting the source carried.
        if (isReadOnly() || !canInsertFromMimeData(source)) return;
        insertPlainText(source->text());
        ensureCursorVisible();
    }
};

QWidget* MakeTextWidget(NativeWidget* parent, bool multiLine) {
    if (multiLine) return new PlainTextBox(ToQWidget(parent));
    return new QLineEdit(ToQWidget(parent));
}

} // namespace

TextBox::TextBox(NativeWidget* parent, bool multiLine)
    : Control(ToNativeWidget(MakeTextWidget(parent, multiLine)), false), multiLine_(multiLine),
      impl_(std::make_unique<Impl>()) {
    // Starts with system colours 5 and 8 as its back and fore colours.
    SetBackColor(kSystemColourFlag | 5);
    SetForeColor(kSystemColourFlag | 8);
    // Copies OnChange before calling it, so the call runs on that copy even if the handler
    // replaces OnChange.
    auto changed = [this] {
        if (auto h = OnChange) h();
    };
    if (multiLine) {
        impl_->lines = As<QPlainTextEdit>(*this);
        // The editor is the connection's context object, so the connection ends when the editor is
        // deleted.
        QObject::connect(impl_->lines, &QPlainTextEdit::textChanged, impl_->lines, [this, changed] {
            // The plain text editor has no length limit of its own: what goes beyond is cut.
            QPlainTextEdit* edit = impl_->lines;
            // Counts QString units with LF line breaks. With a limit of 10 and a paste that makes
            // 14 units, the first 10 are kept and the caret goes to the end. The blocker stops
            // setPlainText from re-entering this slot, so OnChange is raised once.
            if (impl_->maxLength > 0 && edit->toPlainText().size() > impl_->maxLength) {
                const QSignalBlocker block(edit);
                edit->setPlainText(edit->toPlainText().left(impl_->maxLength));
                edit->moveCursor(QTextCursor::End);
            }
            changed();
        });
    } else {
        impl_->line = As<QLineEdit>(*this);
        // The line edit enforces its own limit, set in SetMaxLength.
        QObject::connect(impl_->line, &QLineEdit::textChanged, impl_->line, changed);
    }
}
TextBox::~TextBox() = default;

std::string TextBox::Text() const {
    if (impl_->line) return FromQString(impl_->line->text());
    // A multi-line box gives its lines ended by CR LF.
    if (impl_->lines) return ToWindowsText(impl_->lines->toPlainText());
    return {};
}
bool TextBox::TextFitsCodePage() const {
    if (impl_->line) return FitsAnsi(impl_->line->text());
    // A box whose editor is gone counts as fitting.
    return !impl_->lines || FitsAnsi(impl_->lines->toPlainText());
}
void TextBox::SetText(const std::string& text) {
    if (impl_->line) impl_->line->setText(FromWindowsText(text));
    if (impl_->lines) impl_->lines->setPlainText(FromWindowsText(text));
}
int TextBox::MaxLength() const {
    return impl_->maxLength;
}
// Negative lengths become 0. For a single line, 0 passes 32767 to the editor; a multi-line box
// applies the limit only at its next text change.
void TextBox::SetMaxLength(int length) {
    impl_->maxLength = std::max(0, length);
    if (impl_->line) impl_->line->setMaxLength(impl_->maxLength > 0 ? impl_->maxLength : 32767);
}
bool TextBox::Locked() const {
    if (impl_->line) return impl_->line->isReadOnly();
    return impl_->lines && impl_->lines->isReadOnly();
}
void TextBox::SetLocked(bool locked) {
    if (impl_->line) impl_->line->setReadOnly(locked);
    if (impl_->lines) impl_->lines->setReadOnly(locked);
}
void TextBox::SetPasswordChar(char c) {
    if (impl_->line) impl_->line->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}
int TextBox::SelStart() const {
    // With a selection this is its start, otherwise the caret position.
    if (impl_->line)
        return impl_->line->hasSelectedText() ? impl_->line->selectionStart() : impl_->line->cursorPosition();
    // selectionStart equals the caret position when nothing is selected.
    return impl_->lines ? impl_->lines->textCursor().selectionStart() : 0;
}
void TextBox::SetSelStart(int start) {
    // The position is clamped to 0..text length.
    if (impl_->line) impl_->line->setCursorPosition(std::clamp<int>(start, 0, impl_->line->text().size()));
    if (impl_->lines) {
        QTextCursor cursor = impl_->lines->textCursor();
        // characterCount includes the document's final paragraph separator, hence the - 1.
        cursor.setPosition(std::clamp<int>(start, 0, impl_->lines->document()->characterCount() - 1));
        impl_->lines->setTextCursor(cursor);
        impl_->lines->ensureCursorVisible();
    }
}
int TextBox::SelLength() const {
    if (impl_->line) return impl_->line->selectionLength();
    if (!impl_->lines) return 0;
    const QTextCursor cursor = impl_->lines->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}
void TextBox::SetSelLength(int length) {
    // The selection runs from the current SelStart; a negative length counts as 0. In "abcdefgh"
    // with SelStart 3, a length of 4 selects "defg".
    const int start = SelStart();
    if (impl_->line) impl_->line->setSelection(start, std::max(0, length));
    if (impl_->lines) {
        QTextCursor cursor = impl_->lines->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(
            std::clamp(start + std::max(0, length), 0, impl_->lines->document()->characterCount() - 1),
            QTextCursor::KeepAnchor);
        impl_->lines->setTextCursor(cursor);
    }
}
std::string TextBox::SelText() const {
    if (impl_->line) return FromQString(impl_->line->selectedText());
    return impl_->lines
               ? ToWindowsText(impl_->lines->textCursor().selectedText().replace(QChar(0x2029), '\n'))
               : std::string();
}
void TextBox::SetSelText(const std::string& text) {
    // Replaces the selection, or inserts at the caret when nothing is selected.
    if (impl_->line) impl_->line->insert(FromWindowsText(text));
    if (impl_->lines) impl_->lines->insertPlainText(FromWindowsText(text));
}
namespace {

// Selects a box's whole text as it gets the focus. A click places the caret after the focus came,
// so the selection then waits until the click is over. A box that opens with the focus gets no
// focus at the click: there a click (not a drag over part of the text) selects the text too, until
// the user first changes it, so that typing after the click replaces the text as it would without.
class SelectAllOnFocus : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Guards the timer: once the box is deleted, the deferred selectAll finds a null pointer
        // and does nothing.
        QPointer<QObject> box(watched);
        const auto selectAll = [box] {
            if (auto* line = qobject_cast<QLineEdit*>(box.data())) line->selectAll();
            if (auto* lines = qobject_cast<QPlainTextEdit*>(box.data())) lines->selectAll();
        };
        if (event->type() == QEvent::MouseButtonRelease) {
            // At once, not from a timer: a key typed right after the click may already wait in
            // the same batch of window events, and must find the text selected.
            auto* line = qobject_cast<QLineEdit*>(watched);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a single-line box that the user has not yet edited, and that has nothing
            // selected, gets its text selected by a left click, so a drag that selected part of
            // the text keeps that selection.
            if (line && mouse->button() == Qt::LeftButton && !line->isModified() && !line->hasSelectedText())
                line->selectAll();
            // The filter never consumes an event, so the box still handles the click and the focus
            // itself.
            return false;
        }
        if (event->type() != QEvent::FocusIn) return false;
        selectAll();
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, selectAll);
        return false;
    }
};

} // namespace

// Calling with the state already in place does nothing, so at most one filter is ever installed.
void TextBox::SetSelectAllOnFocus(bool select) {
    QWidget* box = WidgetOf(*this);
    if (select && !impl_->selectOnFocus) {
        // The box is the filter's Qt parent, so deleting the box deletes the filter too.
        impl_->selectOnFocus = new SelectAllOnFocus(box);
        box->installEventFilter(impl_->selectOnFocus);
    } else if (!select && impl_->selectOnFocus) {
        box->removeEventFilter(impl_->selectOnFocus);
        delete impl_->selectOnFocus;
        impl_->selectOnFocus = nullptr;
    }
}
void TextBox::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const TextBox*>(&base)) {
        // The limit is set before the text, so the copied text is cut to this box's limit.
        SetMaxLength(other->MaxLength());
        SetLocked(other->Locked());
        SetText(other->Text());
    }
}

// CommandButton

CommandButton::CommandButton(NativeWidget* parent)
    : Control(ToNativeWidget(Make<QPushButton>(parent)), false) {
    QPushButton* button = As<QPushButton>(*this);
    // Auto default off keeps a button from becoming the default merely by taking the focus.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { RaiseClick(); });
}
std::string CommandButton::Caption() const {
    return FromQString(As<QPushButton>(*this)->text());
}
void CommandButton::SetCaption(const std::string& caption) {
    As<QPushButton>(*this)->setText(ToQString(caption));
}
bool CommandButton::Default() const {
    // Read from the dynamic property, not QPushButton::isDefault, so it reports only what
    // SetDefault marked.
    return As<QPushButton>(*this)->property(kDefaultButtonProperty).toBool();
}
void CommandButton::SetDefault(bool isDefault) {
    QPushButton* button = As<QPushButton>(*this);
    // Takes the mark, and Qt's default state, from every other marked button anywhere in the same
    // top-level window.
    if (isDefault)
        for (QPushButton* other : button->window()->findChildren<QPushButton*>())
            if (other->property(kDefaultButtonProperty).toBool()) {
                other->setProperty(kDefaultButtonProperty, false);
                other->setDefault(false);
            }
    button->setProperty(kDefaultButtonProperty, isDefault);
    button->setDefault(isDefault);
}
bool CommandButton::Cancel() const {
    return As<QPushButton>(*this)->property(kCancelButtonProperty).toBool();
}
void CommandButton::SetCancel(bool isCancel) {
    QPushButton* button = As<QPushButton>(*this);
    // Clears the cancel mark on every button in the window, this one included, before marking this
    // one.
    if (isCancel)
        for (QPushButton* other : button->window()->findChildren<QPushButton*>())
            other->setProperty(kCancelButtonProperty, false);
    button->setProperty(kCancelButtonProperty, isCancel);
}
void CommandButton::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const CommandButton*>(&base)) SetCaption(other->Caption());
}

// CheckBox

CheckBox::CheckBox(NativeWidget* parent)
    : Control(ToNativeWidget(Make<WholeButton<QCheckBox>>(parent)), false) {
    QCheckBox* box = As<QCheckBox>(*this);
    // stateChanged also fires when SetValue changes the state, so setting a value in code raises
    // Click as well.
    QObject::connect(box, &QCheckBox::stateChanged, box, [this] { RaiseClick(); });
}
std::string CheckBox::Caption() const {
    return FromQString(As<QCheckBox>(*this)->text());
}
void CheckBox::SetCaption(const std::string& caption) {
    As<QCheckBox>(*this)->setText(ToQString(caption));
}
int CheckBox::Value() const {
    // Checked gives 1, partly checked gives 2 and unchecked gives 0.
    switch (As<QCheckBox>(*this)->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}
void CheckBox::SetValue(int value) {
    QCheckBox* box = As<QCheckBox>(*this);
    // Tristate is on only while the value is 2, so clicks otherwise cycle between checked and
    // unchecked alone. Values other than 1 and 2 uncheck the box.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
void CheckBox::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const CheckBox*>(&base)) {
        SetCaption(other->Caption());
        SetValue(other->Value());
    }
}

// OptionButton

namespace {

// The options of one parent, and only those: Qt's own grouping would take in the options of
// frames inside that parent as well.
QButtonGroup* OptionGroupOf(QWidget* parent) {
    static const QString name = QStringLiteral("karvelOptions");
    // The group is sought only among the parent's direct children, by name, and created on the
    // first option; the parent owns it.
    auto* group = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(parent);
        group->setObjectName(name);
    }
    return group;
}

} // namespace

OptionButton::OptionButton(NativeWidget* parent)
    : Control(ToNativeWidget(Make<WholeButton<QRadioButton>>(parent)), false) {
    QRadioButton* option = As<QRadioButton>(*this);
    // An option with no parent widget joins no group.
    if (QWidget* container = option->parentWidget()) OptionGroupOf(container)->addButton(option);
    // toggled fires both for the option turned on and for the one turned off; only the one turned
    // on raises Click.
    QObject::connect(option, &QRadioButton::toggled, option, [this](bool on) {
        if (on) RaiseClick();
    });
}
std::string OptionButton::Caption() const {
    return FromQString(As<QRadioButton>(*this)->text());
}
void OptionButton::SetCaption(const std::string& caption) {
    As<QRadioButton>(*this)->setText(ToQString(caption));
}
bool OptionButton::Value() const {
    return As<QRadioButton>(*this)->isChecked();
}
void OptionButton::SetValue(bool value) {
    QRadioButton* option = As<QRadioButton>(*this);
    if (value) {
        option->setChecked(true);
        return;
    }
    // Exclusive buttons cannot be unchecked one by one.
    QButtonGroup* group = option->group();
    // Exclusivity is off only while unchecking, so the group ends up with no option checked.
    if (group) group->setExclusive(false);
    option->setChecked(false);
    if (group) group->setExclusive(true);
}
void OptionButton::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const OptionButton*>(&base)) SetCaption(other->Caption());
}

// Frame

Frame::Frame(NativeWidget* parent) : Control(ToNativeWidget(Make<QGroupBox>(parent)), true) {}
std::string Frame::Caption() const {
    return FromQString(As<QGroupBox>(*this)->title());
}
void Frame::SetCaption(const std::string& caption) {
    As<QGroupBox>(*this)->setTitle(ToQString(caption));
}
void Frame::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const Frame*>(&base)) SetCaption(other->Caption());
}

// Placement

namespace {

// What a control shows of itself: a label its text (or its picture), anything else its whole area.
QRect ShownPart(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A control other than a label shows all of ControlFrame.
    if (!label) return ControlFrame(widget);
    // A label with no text shows its whole rectangle when it has a picture, and nothing otherwise.
    if (label->text().isEmpty()) return label->pixmap().isNull() ? QRect() : label->rect();
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The text's bounding box, laid out in the contents rectangle with the label's alignment and
    // wrapping, is cut to the label's rectangle so that overflowing text adds nothing.
    return label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text()) & label->rect();
}

bool HoldsVisibleControl(const QWidget* widget, const QWidget* container) {
    // Any descendant at any depth counts when it is a control that is visible relative to the
    // container.
    for (const QWidget* child : widget->findChildren<QWidget*>())
        if (ControlOfWidget(child) && child->isVisibleTo(container)) return true;
    return false;
}

void CollectControlRects(QWidget* widget, QWidget* container, const std::vector<QWidget*>& except,
                         std::vector<TwipRect>& rects) {
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Top-level windows, hidden widgets and excepted widgets are skipped together with
        // everything inside them.
        if (child->isWindow() || !child->isVisibleTo(container)) continue;
        if (std::find(except.begin(), except.end(), child) != except.end()) continue;
        // A stock control that holds none, or a widget of our own controls' that holds nothing.
        const bool leaf = ControlOfWidget(child) ? !HoldsVisibleControl(child, container)
                                                 : child->findChildren<QWidget*>().empty();
        // A frame holding two visible buttons is not a leaf, so the walk goes on to give the two
        // buttons' rectangles instead of the frame's.
        if (leaf) {
            const QRect shown = ShownPart(child);
            // A label with neither text nor picture adds no rectangle.
            if (shown.isEmpty()) continue;
            // The shown part is mapped from the child's coordinates into the container's before it
            // is converted to twips.
            const QRect r(child->mapTo(container, shown.topLeft()), shown.size());
            rects.push_back({TwipsFromPixelsX(r.x()), TwipsFromPixelsY(r.y()), TwipsFromPixelsX(r.width()),
                             TwipsFromPixelsY(r.height())});
        } else {
            CollectControlRects(child, container, except, rects);
        }
    }
}

} // namespace

TwipRect AreaOf(NativeWidget* container) {
    const QWidget* widget = ToQWidget(container);
    // A null container gives an empty rectangle; otherwise the whole client area is given, with
    // its top-left corner at 0, 0.
    if (!widget) return {};
    return {0, 0, TwipsFromPixelsX(widget->width()), TwipsFromPixelsY(widget->height())};
}

std::vector<TwipRect> ControlRectsIn(NativeWidget* container, const std::vector<NativeWidget*>& except) {
    std::vector<TwipRect> rects;
    QWidget* widget = ToQWidget(container);
    if (!widget) return rects;
    std::vector<QWidget*> left;
    for (NativeWidget* handle : except)
        left.push_back(ToQWidget(handle));
    // The container is both where the walk starts and the frame the rectangles are counted in.
    CollectControlRects(widget, widget, left, rects);
    return rects;
}

} // namespace platform
