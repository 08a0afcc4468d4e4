// Popups through one prompter: real Qt dialogs unless a test installed its own.
#include "runtime/rt_internal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

#include <cstdio>

#include "runtime/testing.h"

namespace rt {

using namespace detail;

namespace {

// Dialogs are parented to the active window only while it is visible; otherwise they get no parent
// and open as windows of their own.
QWidget* DialogParent() {
    QWidget* w = QApplication::activeWindow();
    return w && w->isVisible() ? w : nullptr;
}

// "*.dat;*.txt" -> "Files (*.dat *.txt);;All files (*)".
QString NameFilters(const std::string& filter) {
    // An empty filter, "*" or "*.*" offers only the catch-all entry. Other filters are split at
    // semicolons, commas and white space, so "*.dat, *.txt" gives "Files (*.dat *.txt);;All files
    // (*)".
    QString f = Q(filter).trimmed();
    if (f.isEmpty() || f == "*" || f == "*.*") return "All files (*)";
    QStringList patterns = f.split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts);
    return "Files (" + patterns.join(' ') + ");;All files (*)";
}

// Set by tests that answer the real dialogs themselves.
bool dialogsOffscreen = false;

// With no screen to show a dialog on (the offscreen platform) nobody could answer it and the
// program would wait for ever: the popup is written to stderr and answered No / Cancel (a
// QuestionPopup comes back closed, which is not a No).
bool Headless(const char* kind, const std::string& title, const std::string& text) {
    // With no application to be had, the popup is taken as answered, but nothing is written to
    // stderr.
    if (!EnsureApp()) return true;
    // Only the offscreen platform counts as headless, and only while no test has asked for the
    // real dialogs there.
    if (QGuiApplication::platformName() != "offscreen" || dialogsOffscreen) return false;
    // Every kind except "message" expects an answer, so only those lines say it was answered No /
    // Cancel.
    bool question = std::string(kind) != "message";
    std::fprintf(stderr, "codecbench: %s popup without a screen%s: \"%s\": %s\n", kind,
                 question ? " (answered No / Cancel)" : "", title.c_str(), text.c_str());
    return true;
}

// A Yes/No box that tells Escape and the window's close apart from No (QMessageBox takes both
// for its No button).
class QuestionBox : public QMessageBox {
public:
    QuestionBox(const std::string& title, const std::string& text)
        : QMessageBox(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, DialogParent()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // A native dialog could take Escape and the close button itself, and then keyPressEvent
        // and closeEvent below would never run.
        setOptions(QMessageBox::Option::DontUseNativeDialog);  // the key and close events must come here
#endif
    }
    bool closed = false;

protected:
    // Escape is caught here and never passed to QMessageBox. That handler would map it to the No
    // button, and the caller could no longer tell a dismissal from a No.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Cancel)) {
            closed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        closed = true;
        QDialog::closeEvent(e);  // not QMessageBox's, which would click No
    }
};

class DialogPrompter : public Prompter {
    // The closed flag is checked before clickedButton. A box shut by Escape or the window's close
    // has no Yes button clicked, so without the check it would read as No.
    static Answer Ask(const std::string& title, const std::string& text, Answer byDefault) {
        if (Headless("yes/no", title, text)) return Answer::Closed;
        QuestionBox box(title, text);
        box.setDefaultButton(byDefault == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        box.exec();
        if (box.closed) return Answer::Closed;
        return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
    }

public:
    void Message(const std::string& title, const std::string& text) override {
        if (Headless("message", title, text)) return;
        QMessageBox box(QMessageBox::Information, Q(title), Q(text), QMessageBox::Ok, DialogParent());
        box.exec();
    }

    // A closed question is a No to the callers of these two.
    bool YesNo(const std::string& title, const std::string& text) override {
        // Yes is the default button here. In YesNoDefaultNo below, No is the default, so a hasty
        // Enter does not confirm a destructive action.
        return Ask(title, text, Answer::Yes) == Answer::Yes;
    }
    bool YesNoDefaultNo(const std::string& title, const std::string& text) override {
        return Ask(title, text, Answer::No) == Answer::Yes;
    }
    Answer Question(const std::string& title, const std::string& text, Answer byDefault) override {
        return Ask(title, text, byDefault);
    }

    bool OkCancel(const std::string& title, const std::string& text) override {
        if (Headless("ok/cancel", title, text)) return false;
        QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Ok | QMessageBox::Cancel, DialogParent());
        box.setDefaultButton(QMessageBox::Ok);
        // With standard buttons, exec returns the button chosen. Escape or the close button gives
        // Cancel, so anything but Ok counts as false.
        return box.exec() == QMessageBox::Ok;
    }

    bool Prompt(const std::string& title, const std::string& text, std::string* answer) override {
        if (Headless("prompt", title, text)) return false;
        QInputDialog dlg(DialogParent());
        dlg.setWindowTitle(Q(title));
        dlg.setLabelText(Q(text));
        dlg.setInputMode(QInputDialog::TextInput);
        // The dialog opens holding the caller's current text, so the user edits it rather than
        // retyping it.
        dlg.setTextValue(answer ? Q(*answer) : QString());
        if (dlg.exec() != QDialog::Accepted) return false;
        if (answer) *answer = S(dlg.textValue());
        return true;
    }

    int FileSelect(const std::string& defaultDir, const std::string& defaultFile, const std::string& filter,
                   const std::string& title, int buttonKind, std::string* path) override {
        if (Headless("file", title, filter)) return VAL_NO_FILE_SELECTED;
        // An empty default folder falls back to the process's current directory.
        QFileDialog dlg(DialogParent(), Q(title), Q(defaultDir.empty() ? QDir::currentPath().toStdString() : defaultDir));
        dlg.setNameFilter(NameFilters(filter));
        bool save = buttonKind == VAL_SAVE_BUTTON;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // the caller says what an existing file means
        // A single pattern such as "*.dat" also names the extension a typed name gets.
        QString f = Q(filter).trimmed();
        // Only a lone "*.ext" pattern sets the suffix. "*.dat" gives "dat"; "*.dat;*.txt" fails on
        // ';', "*.*" on its trailing '*', and "*." on its size of 2.
        if (f.startsWith("*.") && !f.contains(';') && !f.contains(' ') && f.size() > 2 && !f.endsWith("*"))
            dlg.setDefaultSuffix(f.mid(2));
        // A default name holding '*' is a pattern, not a file, so nothing is preselected.
        if (!defaultFile.empty() && defaultFile.find('*') == std::string::npos) dlg.selectFile(Q(defaultFile));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return VAL_NO_FILE_SELECTED;
        std::string chosen = S(dlg.selectedFiles().first());
        if (path) *path = chosen;
        // Existing versus new is judged by whether the chosen path exists when the dialog returns.
        // A save to a typed name that exists is therefore reported as existing.
        return QFileInfo::exists(Q(chosen)) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }

    bool DirSelect(const std::string& defaultDir, const std::string& title, std::string* dir) override {
        if (Headless("folder", title, defaultDir)) return false;
        // The convenience call returns an empty string on Cancel, which is how a refusal is told
        // apart here.
        QString chosen = QFileDialog::getExistingDirectory(DialogParent(), Q(title), Q(defaultDir));
        if (chosen.isEmpty()) return false;
        if (dir) *dir = S(chosen);
        return true;
    }
};

DialogPrompter& Dialogs() {
    // Built on first use and kept for the process's life, so Current always has a prompter to fall
    // back on.
    static DialogPrompter dialogs;
    return dialogs;
}

Prompter*& Installed() {
    // A reference is returned so that SetPrompter can assign through it; null means the real
    // dialogs.
    static Prompter* installed = nullptr;
    return installed;
}

Prompter& Current() {
    Prompter* p = Installed();
    return p ? *p : Dialogs();
}

// Null C strings from callers become empty strings before they reach a prompter.
std::string Str(const char* s) { return s ? s : ""; }

}  // namespace

// The previous prompter is returned so a test can put it back when done; passing null restores the
// real dialogs.
Prompter* SetPrompter(Prompter* p) {
    Prompter* previous = Installed();
    Installed() = p;
    return previous;
}

void MessagePopup(const char* title, const char* text) { Current().Message(Str(title), Str(text)); }

int ConfirmPopup(const char* title, const char* text) { return Current().YesNo(Str(title), Str(text)) ? 1 : 0; }
int ConfirmDestructivePopup(const char* title, const char* text) {
    return Current().YesNoDefaultNo(Str(title), Str(text)) ? 1 : 0;
}

int QuestionPopup(const char* title, const char* text, int defaultYes) {
    // Closed leaves the switch and becomes VAL_ANSWER_CLOSED, distinct from a No.
    switch (Current().Question(Str(title), Str(text), defaultYes ? Prompter::Answer::Yes : Prompter::Answer::No)) {
        case Prompter::Answer::Yes: return VAL_ANSWER_YES;
        case Prompter::Answer::No: return VAL_ANSWER_NO;
        case Prompter::Answer::Closed: break;
    }
    return VAL_ANSWER_CLOSED;
}

int GenericMessagePopup(const char* title, const char* text, int buttons) {
    // Only VAL_OK_CANCEL_DIALOG gets two buttons. Any other value shows a plain message and
    // reports the first button.
    if (buttons == VAL_OK_CANCEL_DIALOG)
        return Current().OkCancel(Str(title), Str(text)) ? VAL_GENERIC_POPUP_BTN1 : VAL_GENERIC_POPUP_BTN2;
    Current().Message(Str(title), Str(text));
    return VAL_GENERIC_POPUP_BTN1;
}

int PromptPopup(const char* title, const char* text, std::string* answer, int maxLen) {
    // The reply is worked on in a copy, so a cancelled prompt returns -1 with *answer left as it
    // was.
    std::string reply = answer ? *answer : std::string();  // the dialog opens holding it
    if (!Current().Prompt(Str(title), Str(text), &reply)) return -1;
    // A negative maxLen sets no limit. With maxLen 3, a reply of "abcdef" is stored as "abc".
    if (maxLen >= 0 && reply.size() > static_cast<size_t>(maxLen)) reply.resize(static_cast<size_t>(maxLen));
    if (answer) *answer = reply;
    return 0;
}

int FileSelectPopup(const char* defaultDir, const char* defaultFile, const char* filter, const char* title,
                    int buttonKind, std::string* path) {
    std::string chosen;
    // The choice goes into a local first, so *path is written only when something was selected.
    int result = Current().FileSelect(Str(defaultDir), Str(defaultFile), Str(filter), Str(title), buttonKind, &chosen);
    if (result != VAL_NO_FILE_SELECTED && path) *path = chosen;
    return result;
}

int DirSelectPopup(const char* defaultDir, const char* title, std::string* dir) {
    std::string chosen;
    if (!Current().DirSelect(Str(defaultDir), Str(title), &chosen)) return VAL_NO_DIRECTORY_SELECTED;
    if (dir) *dir = chosen;
    return VAL_DIRECTORY_SELECTED;
}

}  // namespace rt

namespace rt::testing {

// Lets a test drive the real dialogs itself on the offscreen platform instead of having Headless
// answer them.
void ShowRealDialogsOffscreen(bool show) { dialogsOffscreen = show; }

}  // namespace rt::testing
