/*
 * Tests the update window against the fixture's program folder, with a recording prompter standing
 * in for message boxes and program exit. Tests find widgets by object name, click the start or
 * cancel button, and then check the recorded messages and exit status, widget state, the progress
 * bar and the folder snapshot. The whole run happens within click(), so each outcome can be
 * checked as soon as the click returns. A last test checks that standard dialog buttons get
 * Chinese texts once Qt's catalogue is installed.
 */
#include "support/updater_fixture.h"

#include "exit_status.h"
#include "prompter.h"
#include "qt_chinese.h"
#include "update_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Records what the window asks for instead of showing modal boxes.
class RecordingPrompter : public kqup::Prompter {
public:
    void information(QWidget*, const QString& caption, const QString& text) override {
        // Caption and text are joined into one string so a test can compare each message as a
        // whole.
        messages.append(caption + QStringLiteral(" | ") + text);
    }
    void endProgram(int exitStatus) override {
        // Records the request instead of exiting, so the test keeps running.
        ended = true;
        this->exitStatus = exitStatus;
    }

    QStringList messages;
    bool ended = false;
    // Stays -1 when endProgram was never called.
    int exitStatus = -1;
};

class WindowTest : public UpdaterFixture {
public:
    void SetUp() override {
        // The fixture must set up its program folder before the window is built on it.
        UpdaterFixture::SetUp();
        form = std::make_unique<kqup::UpdateWindow>(programDir(), prompter);
        form->show();
    }

    template <typename T>
    T* child(const char* name) const {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        // A missing widget is reported by name and nullptr is returned, so the test fails instead
        // of searching silently.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Declared before form, so the window is destroyed first and the prompter outlives it.
    RecordingPrompter prompter;
    std::unique_ptr<kqup::UpdateWindow> form;
};

TEST_F(WindowTest, OpensWaitingForTheUser) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zorvane软件更新"));
    EXPECT_EQ(form->minimumSize(), QSize(454, 142));
    EXPECT_EQ(form->maximumSize(), QSize(454, 142));
    // Without a close button, only the two buttons can end the window.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(child<QLabel>("Image1")->pixmap().isNull());
    // The progress bar and status label stay hidden until an update starts.
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(child<QLabel>("labts")->isVisible());
    auto* start = child<QPushButton>("btnmmqk");
    auto* cancel = child<QPushButton>("btnqx");
    EXPECT_EQ(start->text(), QStringLiteral("开始更新"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
}

TEST_F(WindowTest, CancelEndsWithoutTouchingAnything) {
    publishSigned(libzipRelease());
    const auto before = snapshot();

    child<QPushButton>("btnqx")->click();

    EXPECT_TRUE(prompter.ended);
    EXPECT_EQ(prompter.exitStatus, kqup::kExitCancelled);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Cancelling before starting sends no request at all.
    EXPECT_TRUE(m_server.requestedPaths().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowTest, SuccessfulUpdateClosesTheWindowSilently) {
    const QByteArray archive = libzipRelease();
    publishSigned(archive);
    const auto before = snapshot();

    child<QPushButton>("btnmmqk")->click();

    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(prompter.ended);
    EXPECT_EQ(prompter.exitStatus, kqup::kExitInstalled);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
    // The status label keeps the last phase text that was shown.
    EXPECT_EQ(child<QLabel>("labts")->text(), QStringLiteral("正在更新，请稍后……"));
    // The bar followed the archive's bytes to the end.
    auto* bar = child<QProgressBar>("ProgressBar1");
    EXPECT_EQ(bar->maximum(), archive.size());
    // The bar counts archive bytes, so at the end both maximum and value equal the archive size.
    EXPECT_EQ(bar->value(), archive.size());
}

TEST_F(WindowTest, FailedUpdateShowsTheMessageAndEnds) {
    m_server.stop();
    const auto before = snapshot();

    child<QPushButton>("btnmmqk")->click();

    EXPECT_EQ(prompter.messages, QStringList(QStringLiteral("提示 | 更新失败，请稍后再尝试升级。\n\n"
                                                            "如多次更新失败，请与软件服务商联系。")));
    EXPECT_TRUE(prompter.ended);
    EXPECT_EQ(prompter.exitStatus, kqup::kExitFailed);
    // The label still shows the download phase text, where the run failed.
    EXPECT_EQ(child<QLabel>("labts")->text(), QStringLiteral("正在下载，请稍后……"));
    EXPECT_FALSE(child<QPushButton>("btnmmqk")->isEnabled());
    // Both buttons stay disabled after a failure, leaving only the prompter to end the program.
    EXPECT_FALSE(child<QPushButton>("btnqx")->isEnabled());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowTest, OlderReleaseIsDeclinedWithItsVersions) {
    const QByteArray archive = libzipRelease();
    publish(archive, m_signer.sign(archive, true, "version:1.0.0.0"));
    const auto before = snapshot();

    child<QPushButton>("btnmmqk")->click();

    EXPECT_EQ(prompter.messages,
              QStringList(QStringLiteral("提示 | 服务器上的版本 1.0.0.0 并不比已安装的版本 1.0.0.1 新，无需更新。")));
    EXPECT_EQ(prompter.exitStatus, kqup::kExitNotNewer);
    EXPECT_EQ(snapshot(), before);
}

// The server sends one byte now and then for ever; "取消" must still work.
TEST_F(WindowTest, CancelStopsADownloadThatNeverEnds) {
    const QByteArray archive = libzipRelease();
    publishSigned(archive);
    m_server.serveMisbehaving("/mfupdate/kqupz.zip", LocalHttpServer::Misbehaviour::Trickle, 10);
    const auto before = snapshot();
    auto* cancel = child<QPushButton>("btnqx");
    bool enabledWhileDownloading = false;
    // The cancel button is the connection's context, and the handler runs for each trickled byte;
    // at the third byte, about 30 ms in with 10 ms per byte, it records whether cancel is enabled
    // and clicks it.
    QObject::connect(&m_server, &LocalHttpServer::misbehavingBodySent, cancel, [&] {
        if (m_server.misbehavingBytesSent() == 3) {
            enabledWhileDownloading = cancel->isEnabled();
            cancel->click();
        }
    });

    // This click returns only after the cancel inside the download has ended the run.
    child<QPushButton>("btnmmqk")->click();

    EXPECT_TRUE(enabledWhileDownloading);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(prompter.exitStatus, kqup::kExitCancelled);
    EXPECT_FALSE(form->isVisible());
    // A cancelled download leaves no partial archive behind.
    EXPECT_EQ(snapshot(), before);
}

}  // namespace

// The message boxes' buttons speak Chinese like the rest of the updater.
TEST(QtTextsTest, StandardButtonsAreChinese) {
    // Skips when the Chinese Qt catalogue cannot be installed, since the buttons would then keep
    // their default texts.
    if (!kqup::installQtChinese())
        GTEST_SKIP() << "Qt's Chinese catalogue (qt6-translations-l10n) is not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}
