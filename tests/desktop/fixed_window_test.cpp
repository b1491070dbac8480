// The window's own requests to be maximized or full screen, as its code or
// Qt's title bar would make them, on whatever platform the test runs on
// (under weston for Wayland): refused, with the size kept and the program
// still connected and working.
#include "fixed_window.h"
#include "form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <functional>

using zarvel::ui::Control;

class FixedWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        window_ = std::make_unique<Form1>(nullptr, [] { return std::string("."); });
        zarvel::desktop::KeepWindowNormal(*window_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        fixedSize_ = window_->size();
    }

    void refusesLargerStates_data() {
        QTest::addColumn<std::function<void(Form1&)>>("request");
        QTest::newRow("showMaximized")
            << std::function<void(Form1&)>([](Form1& w) { w.showMaximized(); });
        QTest::newRow("setWindowState")
            << std::function<void(Form1&)>([](Form1& w) { w.setWindowState(Qt::WindowMaximized); });
        // What the title bar Qt draws on Wayland does on its maximize button.
        QTest::newRow("title bar's maximize") << std::function<void(Form1&)>([](Form1& w) {
            w.windowHandle()->setWindowStates(w.windowHandle()->windowStates() ^
                                              Qt::WindowMaximized);
        });
        QTest::newRow("showFullScreen")
            << std::function<void(Form1&)>([](Form1& w) { w.showFullScreen(); });
    }

    void refusesLargerStates() {
        QFETCH(std::function<void(Form1&)>, request);
        request(*window_);
        // A round trip to the window system: its answer to the request is in.
        QGuiApplication::sync();
        // The way back to the normal state, asked for after a frame.
        // (qWaitFor rather than QTRY_*, whose expansion narrows under -Wconversion in Qt 6.8.)
        QVERIFY(QTest::qWaitFor([this] {
            return !(window_->windowHandle()->windowStates() &
                     (Qt::WindowMaximized | Qt::WindowFullScreen));
        }));
        // And the window system's answer to that.
        QGuiApplication::sync();
        // QCOMPARE then says what differs.
        static_cast<void>(QTest::qWaitFor([this] { return window_->size() == fixedSize_; }));
        QCOMPARE(window_->size(), fixedSize_);
        QVERIFY(!(window_->windowHandle()->windowStates() &
                  (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QVERIFY(!window_->isMaximized());
        QVERIFY(window_->isVisible());
    }

    void stillWorksAfterwards() {
        QLineEdit* first = window_->textBox(Control::txtAX);
        first->setFocus();
        first->selectAll();
        QTest::keyClicks(first, "3");
        QCOMPARE(first->text(), QStringLiteral("3"));
        QCOMPARE(window_->textBox(Control::txtZarvel)->text(), QStringLiteral("(-1/0/0)"));
    }

  private:
    std::unique_ptr<Form1> window_;
    QSize fixedSize_;
};

int main(int argc, char* argv[]) {
    // As the program starts.
    zarvel::desktop::ChooseWindowSystem(argc, argv);
    QApplication app(argc, argv);
    FixedWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "fixed_window_test.moc"
