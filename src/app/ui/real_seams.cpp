/*
 * Supplies the desktop side of the program's seams: a prompter built on QMessageBox, file choosers
 * built on QFileDialog, a shell that opens documents, starts programs and ends the event loop,
 * plus the system clock and the lock-wait window. installRealSeams() makes one static instance of
 * each and passes its address to seams::install, so the objects live until the program ends. Each
 * box and dialog here is parented by activeDialogParent(), and prepareMessageBox() is shared with
 * screens that build their own boxes.
 */
#include "app/ui/real_seams.h"
#include "app/ui/lock_wait_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace {

// Any icon without its own case, Information included, gives an information box.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// Messages keep their texts as written, with a lone carriage return as the
// line break; a message box on this desktop breaks lines at "\n".
QString displayText(QString text) {
    // Pairs are turned into "\n" before lone carriage returns; in the other order "a\r\nb" would
    // become "a\n\nb", with an empty line between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class BoxPrompter : public Prompter {
public:
    bool ask(const Prompt& p) override {
        QMessageBox box(activeDialogParent());
        prepareMessageBox(box, p);
        // Message always answers true; Confirm is true only for OK, with OK the default unless
        // defaultCancel is set; YesNo is true only for Yes, with the default taken from
        // defaultYes. exec() returns the standard button that was pressed.
        switch (p.kind) {
        case Prompt::Kind::Message:
            box.addButton(QMessageBox::Ok)->setText(QStringLiteral("确定"));
            box.exec();
            return true;
        case Prompt::Kind::Confirm:
            box.addButton(QMessageBox::Ok)->setText(QStringLiteral("确定"));
            box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
            if (p.defaultCancel)
                box.setDefaultButton(QMessageBox::Cancel);
            return box.exec() == QMessageBox::Ok;
        case Prompt::Kind::YesNo:
            box.addButton(QMessageBox::Yes)->setText(QStringLiteral("是"));
            box.addButton(QMessageBox::No)->setText(QStringLiteral("否"));
            box.setDefaultButton(p.defaultYes ? QMessageBox::Yes : QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        }
        // Reached only for a kind outside the three cases.
        return false;
    }
};

class DialogFiles : public FileDialogs {
public:
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override {
        // The overwrite question is the program's own, asked after the choice.
        return QFileDialog::getSaveFileName(activeDialogParent(), caption, suggested, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(activeDialogParent(), caption, folder, filter);
    }
    QString existingFolder(const QString& caption, const QString& folder) override {
        return QFileDialog::getExistingDirectory(activeDialogParent(), caption, folder);
    }
};

class DesktopShell : public Shell {
public:
    bool openDocument(const QString& pathOrUrl) override {
        // A text holding "://" is taken as a URL with its own scheme; anything else, such as
        // "C:\notes\a.pdf", is made into a file URL.
        const QUrl url = pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    void endProgram() override {
        // Queued, so the exit happens once control is back in the event loop, after the caller's
        // handler has returned.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
};

}  // namespace

void prepareMessageBox(QMessageBox& box, const Prompt& p) {
    box.setIcon(boxIcon(p.icon));
    box.setWindowTitle(p.caption);
    // Messages carry names, notes and texts from the server: shown as
    // written, never read as formatting.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(p.text));
}

QWidget* activeDialogParent() {
    // A modal dialog comes first so that a new box stacks over it; with no active window the
    // result is nullptr and the box has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void installRealSeams() {
    // Function-local statics are built on the first call only; a second call installs the same
    // objects again.
    static BoxPrompter prompter;
    static DialogFiles files;
    static DesktopShell shell;
    static SystemClock clock;
    static LockWaitWindow lockWait;
    seams::install(&prompter);
    seams::install(&files);
    seams::install(&shell);
    seams::install(&clock);
    seams::install(&lockWait);
}
