/*
 * Carries out the program's blocking and ending actions (messages, questions, typed input, file
 * and colour choosers, opening documents, exiting) along with event pumping, deferred tasks and
 * error logging. Each action first asks its replaceable handler, kept in a file-level global, and
 * only when that handler is empty shows a Qt dialog. Without a widget application it returns its
 * "no answer" value or writes to stderr instead. The Set functions swap a new handler in and
 * return the old one, so a caller can put it back later. Text reaches Qt through ToQString and
 * leaves through FromQString.
 */
#include "platform/Seams.h"

#include "platform/EventGuard.h"
#include "platform/Files.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// Each starts empty, which makes its action fall back to the Qt dialog; only the Set functions
// below change them.
MessageHandler g_message;
QuestionHandler g_question;
ChoiceHandler g_choice;
EndHandler g_end;
ErrorLogger g_errorLogger;
InputHandler g_input;
FileHandler g_file;
ColourHandler g_colour;
DocumentHandler g_document;

// Every dialog here takes this title unless the caller gives one; a fixed name stands in when the
// application has none.
QString Title() {
    QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Karvel") : name;
}

// Room beside a title that a window manager's frame takes: its icon and three buttons.
constexpr int kMessageFramePixels = 140;

// A short message makes a narrow box, whose title a window manager's frame (an icon and three
// buttons beside the title) cuts to an ellipsis: the box stays wide enough for both.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // A 200-pixel title gives 200 * 3 / 2 + 140 = 440 pixels, so the half again beyond the bare
    // text leaves slack for the frame's font.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 3 / 2 + kMessageFramePixels;
    // The spacer takes a new bottom row spanning all columns, so it widens the box without moving
    // the existing items.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// A core application with no widgets cannot show dialogs, and a missing application also gives
// false.
bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// "Card images|*.bmp;*.gif;*.jpg|All|*.*" as Qt writes it: "Card images (*.bmp *.gif *.jpg);;All (*.*)".
QString QtFilterOf(const std::string& filter) {
    // Parts are read in pairs, description then patterns; the i + 1 bound drops an unpaired last
    // part, so "A|*.x|B" gives only "A (*.x)" and an empty filter gives an empty string.
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") +
                       QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

QString StartName(const FileRequest& request) {
    // An empty folder means the program folder; when ResolveUserPath yields nothing the start
    // holds no folder.
    auto folder = ResolveUserPath(request.folder.empty() ? ProgramFolder() : request.folder);
    QString start = folder ? QString::fromStdString(*folder) : QString();
    if (!request.fileName.empty()) start += QLatin1Char('/') + ToQString(request.fileName);
    return start;
}

std::optional<std::string> ChooseFile(bool save, const FileRequest& request) {
    // A test's handler answers in place of any dialog, even where widgets exist.
    if (g_file) return g_file(save, request);
    if (!HasWidgets()) return std::nullopt;
    const QString title = request.title.empty() ? Title() : ToQString(request.title);
    // The chooser only chooses: it neither renames nor deletes the files it lists.
    const QFileDialog::Options options = QFileDialog::ReadOnly;
    const QString name =
        save ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, StartName(request),
                                            QtFilterOf(request.filter), nullptr, options)
             : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, StartName(request),
                                            QtFilterOf(request.filter), nullptr, options);
    // An empty name means Cancel; characters outside ANSI come back as "?".
    if (name.isEmpty()) return std::nullopt;
    return FromQString(name);
}

bool Executable(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::error_code error;
    // A failed status counts as executable, so OpenDocument refuses a file whose permissions
    // cannot be read; any one of the three execute bits is enough.
    const perms p = std::filesystem::status(file, error).permissions();
    return error || (p & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

} // namespace

std::optional<std::string> AskInput(const std::string& prompt, const std::string& title,
                                    const std::string& initial) {
    // The handler hears the prompt and initial text but not the title.
    if (g_input) return g_input(prompt, initial);
    if (!HasWidgets()) return std::nullopt;
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title.empty() ? Title() : ToQString(title),
                              ToQString(prompt), QLineEdit::Normal, ToQString(initial), &ok);
    // Only Cancel gives nullopt; OK on an empty box gives an empty string.
    if (!ok) return std::nullopt;
    return FromQString(text);
}

std::optional<std::string> ChooseFileToOpen(const FileRequest& request) {
    return ChooseFile(false, request);
}

std::optional<std::string> ChooseFileToSave(const FileRequest& request) {
    return ChooseFile(true, request);
}

std::optional<Colour> ChooseColour(Colour initial) {
    if (g_colour) return g_colour(initial);
    if (!HasWidgets()) return std::nullopt;
    const Colour c = ResolveColour(initial);
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(c), GreenOf(c), BlueOf(c)), QApplication::activeWindow());
    // An invalid colour is how the dialog reports Cancel.
    if (!chosen.isValid()) return std::nullopt;
    return MakeColour(chosen.red(), chosen.green(), chosen.blue());
}

bool OpenDocument(const std::string& path) {
    // Names come from definitions: nothing outside the program folder, no folders, devices or
    // programs, whatever the viewer would do with them.
    const auto resolved = ResolvePath(path);
    // The checks run before the handler, so a test's handler receives only files that passed them.
    if (!resolved) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*resolved, error) || Executable(*resolved)) return false;
    if (g_document) return g_document(*resolved);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*resolved)));
}

void ShowMessage(const std::string& text) {
    if (g_message) return g_message(text);
    if (!HasWidgets()) {
        // Without widgets the text goes to stderr in the local 8-bit encoding and nothing waits.
        std::fprintf(stderr, "%s\n", ToQString(text).toLocal8Bit().constData());
        return;
    }
    // The program's message box has an OK button and no icon, whatever it tells.
    QMessageBox box(QMessageBox::NoIcon, Title(), ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    KeepTitleWhole(box);
    box.exec();
}

bool AskYesNo(const std::string& text) {
    if (g_question) return g_question(text);
    if (!HasWidgets()) return false;
    QMessageBox box(QMessageBox::Question, Title(), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Yes is the default, so Enter agrees; without widgets the answer is always no.
    box.setDefaultButton(QMessageBox::Yes);
    KeepTitleWhole(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<bool> AskYesNoCancel(const std::string& text) {
    if (g_choice) return g_choice(text);
    if (!HasWidgets()) return std::nullopt;
    // Cancel is the default, and closing the box also yields Cancel, so both give nullopt.
    const QMessageBox::StandardButton answer =
        QMessageBox::question(QApplication::activeWindow(), Title(), ToQString(text),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return true;
    if (answer == QMessageBox::No) return false;
    return std::nullopt;
}

void EndProgram(int code) {
    // A test's handler throws before std::exit; one that returns still ends the program, keeping
    // the promise never to return.
    if (g_end) g_end(code);
    std::exit(code);
}

void PumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void WaitForEvents(int maxMilliseconds) {
    if (!QCoreApplication::instance()) return;
    // The timer is the event that ends the wait when nothing else comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    // A negative wait becomes zero; the timer wakes the blocked loop when no other event comes in
    // time.
    deadline.start(std::max(0, maxMilliseconds));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void RunLater(std::function<void()> task) {
    RunAfter(0, std::move(task));
}

void RunAfter(int ms, std::function<void()> task) {
    // Without an application the task runs at once on the caller's stack and ms is ignored.
    if (!QCoreApplication::instance()) return task();
    // The application is the timer's context, so the task is dropped if the application goes
    // first; it runs inside RunGuarded under the label "RunLater".
    QTimer::singleShot(ms, QCoreApplication::instance(),
                       [task = std::move(task)] { RunGuarded("RunLater", task); });
}

void LogError(const std::string& text) {
    if (g_errorLogger) return g_errorLogger(text);
    std::fprintf(stderr, "%s\n", ToQString(text).toLocal8Bit().constData());
}

void ReportEscapedFault(const std::string& what, const std::string& where) {
    // A second fault while the first message is open (its modal loop runs other handlers) is
    // only logged, so that a handler failing on every event cannot stack message boxes.
    static bool telling = false;
    // The log line is written for every fault, including those whose message is suppressed.
    LogError("An event handler failed and its action was stopped: " + what + " (" + where + ")");
    if (telling) return;
    telling = true;
    // ShowMessage may go to a handler that throws; swallowing that lets telling be reset below.
    try {
        ShowMessage("An internal error stopped the last action: " + what);
    } catch (...) {
        // The message is a courtesy; the log holds the fault.
    }
    telling = false;
}

ErrorLogger SetErrorLogger(ErrorLogger logger) {
    // Swapping leaves the old handler in the parameter, which is returned; an empty argument
    // restores the default.
    std::swap(g_errorLogger, logger);
    return logger;
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::swap(g_message, handler);
    return handler;
}

QuestionHandler SetQuestionHandler(QuestionHandler handler) {
    std::swap(g_question, handler);
    return handler;
}

ChoiceHandler SetChoiceHandler(ChoiceHandler handler) {
    std::swap(g_choice, handler);
    return handler;
}

InputHandler SetInputHandler(InputHandler handler) {
    std::swap(g_input, handler);
    return handler;
}

FileHandler SetFileHandler(FileHandler handler) {
    std::swap(g_file, handler);
    return handler;
}

ColourHandler SetColourHandler(ColourHandler handler) {
    std::swap(g_colour, handler);
    return handler;
}

DocumentHandler SetDocumentHandler(DocumentHandler handler) {
    std::swap(g_document, handler);
    return handler;
}

EndHandler SetEndHandler(EndHandler handler) {
    std::swap(g_end, handler);
    return handler;
}

} // namespace platform
