// The Linux window, driven through its real widgets on Qt's offscreen platform.
#include "form1.h"
#include "window_cases.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>

namespace {

using zarvel::ui::Control;

QString QStringFrom(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window cases through the real widgets, keys and clipboard.
class QtWindowDriver final : public zarvel::test::WindowDriver {
  public:
    explicit QtWindowDriver(Form1& window) : window_(window) {}

    std::string Text(Control box) override { return Box(box)->text().toStdString(); }
    void Write(Control box, std::string_view text) override {
        Box(box)->setText(QStringFrom(text));
    }
    void SelectAll(Control box) override {
        Box(box)->setFocus();
        Box(box)->selectAll();
    }
    void MoveToEnd(Control box) override {
        Box(box)->setFocus();
        Box(box)->end(false);
    }
    void TypeCharacter(Control box, std::string_view character) override {
        QTest::sendKeyEvent(QTest::Click, Box(box), Qt::Key_unknown, QStringFrom(character),
                            Qt::NoModifier);
    }
    void Backspace(Control box) override { QTest::keyClick(Box(box), Qt::Key_Backspace); }
    void Paste(Control box, std::string_view text) override {
        QApplication::clipboard()->setText(QStringFrom(text));
        QTest::keySequence(Box(box), QKeySequence::Paste);
    }

  private:
    QLineEdit* Box(Control box) const { return window_.textBox(box); }
    Form1& window_;
};

QLineEdit* Box(const Form1& window, Control box) {
    return window.textBox(box);
}

QString Output(const Form1& window) {
    return Box(window, zarvel::ui::kOutputBox)->text();
}

// The width a line edit leaves for its text, after its frame and margins.
int TextRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return contents.width() - box.textMargins().left() - box.textMargins().right() -
           2 * kLineEditInnerMargin;
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startsWithZerosAndTheFirstBoxSelected();
    void behavesAsTheWindowCasesSay_data();
    void behavesAsTheWindowCasesSay();
    void followsTheSystemLocale();
    void controlsStandWhereDescribed_data();
    void controlsStandWhereDescribed();
    void labelsShowTheirWholeCaption();
    void nothingOverlaps();
    void widestTextsFitTheirBoxes();
    void windowIsFixedWithoutMaximize();
    void tabOrderCyclesThroughTheBoxes();
    void focusComesBackToTheLastBox();
    void boxesHaveAccessibleNames();
    void pictureAndIconAreLoaded();

  private:
    std::unique_ptr<Form1> window_;
};

void Form1Test::init() {
    window_ = std::make_unique<Form1>();
}

void Form1Test::cleanup() {
    window_.reset();
}

void Form1Test::startsWithZerosAndTheFirstBoxSelected() {
    for (const Control box : zarvel::ui::kCoordinateBoxes) {
        QCOMPARE(Box(*window_, box)->text(), QStringLiteral("0"));
    }
    QCOMPARE(Output(*window_), QStringLiteral("(0/0/0)"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), Box(*window_, Control::txtAX));
    // Typing at once replaces the "0" rather than adding to it.
    QCOMPARE(Box(*window_, Control::txtAX)->selectedText(), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), '5');
    QCOMPARE(Box(*window_, Control::txtAX)->text(), QStringLiteral("5"));
    QCOMPARE(Output(*window_), QStringLiteral("(-1/0/0)"));
}

void Form1Test::behavesAsTheWindowCasesSay_data() {
    QTest::addColumn<int>("index");
    const auto& cases = zarvel::test::WindowCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QTest::newRow(std::string(cases[i].name).c_str()) << static_cast<int>(i);
    }
}

void Form1Test::behavesAsTheWindowCasesSay() {
    QFETCH(int, index);
    const zarvel::test::WindowCase& windowCase =
        zarvel::test::WindowCases().at(static_cast<std::size_t>(index));
    const std::string separator(windowCase.decimalSeparator);
    window_ = std::make_unique<Form1>(nullptr, [separator] { return separator; });
    QtWindowDriver driver(*window_);
    const std::vector<std::string> differences = zarvel::test::RunWindowCase(driver, windowCase);
    QVERIFY2(differences.empty(), differences.empty() ? "" : differences.front().c_str());
}

// Run once as it is and once under LC_ALL=de_DE.UTF-8 (see CMakeLists.txt).
void Form1Test::followsTheSystemLocale() {
    const QString expectedSeparator = qEnvironmentVariable("ZARVEL_EXPECTED_SEPARATOR", ".");
    QCOMPARE(QString::fromStdString(SystemDecimalSeparator()), expectedSeparator);
    Box(*window_, Control::txtBX)->setText("3");
    Box(*window_, Control::txtBY)->setText("4");
    QCOMPARE(Output(*window_), QStringLiteral("(0.6/0.8/0)").replace('.', expectedSeparator));
}

void Form1Test::controlsStandWhereDescribed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("pixels"); // labels: only the top-left corner counts

    QTest::newRow("Label1") << "Label1" << -1 << QRect(8, 8, 0, 0);
    QTest::newRow("Label5") << "Label5" << -1 << QRect(205, 8, 0, 0);
    QTest::newRow("Label2(0)") << "Label2" << 0 << QRect(8, 32, 0, 0);
    QTest::newRow("lblSlash(0)") << "lblSlash" << 0 << QRect(109, 32, 0, 0);
    QTest::newRow("lblSlash(1)") << "lblSlash" << 1 << QRect(173, 32, 0, 0);
    QTest::newRow("Label3") << "Label3" << -1 << QRect(8, 64, 0, 0);
    QTest::newRow("Label2(1)") << "Label2" << 1 << QRect(8, 88, 0, 0);
    QTest::newRow("lblSlash(2)") << "lblSlash" << 2 << QRect(109, 88, 0, 0);
    QTest::newRow("lblSlash(3)") << "lblSlash" << 3 << QRect(173, 88, 0, 0);
    QTest::newRow("Label4") << "Label4" << -1 << QRect(8, 120, 0, 0);
    // txtAX stands five twips lower than its neighbours but on the same row.
    QTest::newRow("txtAX") << "txtAX" << -1 << QRect(56, 29, 49, 19);
    QTest::newRow("txtAY") << "txtAY" << -1 << QRect(120, 29, 49, 19);
    QTest::newRow("txtAZ") << "txtAZ" << -1 << QRect(184, 29, 49, 19);
    QTest::newRow("txtBX") << "txtBX" << -1 << QRect(56, 85, 49, 19);
    QTest::newRow("txtBY") << "txtBY" << -1 << QRect(120, 85, 49, 19);
    QTest::newRow("txtBZ") << "txtBZ" << -1 << QRect(184, 85, 49, 19);
    QTest::newRow("txtZarvel") << "txtZarvel" << -1 << QRect(56, 117, 137, 19);
    QTest::newRow("Image1") << "Image1" << -1 << QRect(200, 109, 32, 32);
}

void Form1Test::controlsStandWhereDescribed() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, pixels);
    QWidget* found = nullptr;
    for (QWidget* widget : window_->findChildren<QWidget*>(name)) {
        if (widget->property("index").toInt() == index || index < 0) {
            found = widget;
        }
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->pos(), pixels.topLeft());
    if (!pixels.size().isEmpty()) {
        QCOMPARE(found->size(), pixels.size());
    }
    QVERIFY(window_->rect().contains(found->geometry()));
}

void Form1Test::labelsShowTheirWholeCaption() {
    // Run once with a font configuration that lacks it (see CMakeLists.txt).
    if (qEnvironmentVariableIsSet("ZARVEL_WITHOUT_LIBERATION")) {
        const QString family = QFontInfo(window_->font()).family();
        QVERIFY2(!family.contains(QStringLiteral("Liberation")), qPrintable(family));
    }
    const auto labels = window_->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 11); // ten captions and the picture
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) {
            continue;
        }
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->text()));
        QVERIFY2(window_->rect().contains(label->geometry()), qPrintable(label->text()));
    }
    const QLabel* title = window_->findChild<QLabel*>("Label1");
    const QLabel* version = window_->findChild<QLabel*>("Label5");
    QCOMPARE(version->text(), QStringLiteral("v" ZARVEL_VERSION_TEXT));
    QVERIFY(title->geometry().right() < version->geometry().left());
}

void Form1Test::nothingOverlaps() {
    for (std::size_t first = 0; first < zarvel::ui::kControlCount; ++first) {
        for (std::size_t second = first + 1; second < zarvel::ui::kControlCount; ++second) {
            const QWidget* one = window_->control(static_cast<Control>(first));
            const QWidget* other = window_->control(static_cast<Control>(second));
            QVERIFY2(!one->geometry().intersects(other->geometry()),
                     qPrintable(QStringLiteral("%1(%2) overlaps %3(%4)")
                                    .arg(one->objectName())
                                    .arg(one->property("index").toInt())
                                    .arg(other->objectName())
                                    .arg(other->property("index").toInt())));
        }
    }
    for (const auto& control : zarvel::ui::kControls) {
        if (control.kind == zarvel::ui::ControlKind::Label) {
            const auto* label = static_cast<const QLabel*>(window_->control(control.id));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                         zarvel::ui::CaptionRoomPixels(control.id),
                     qPrintable(label->text()));
        }
    }
}

void Form1Test::widestTextsFitTheirBoxes() {
    for (const auto& [id, text] : zarvel::test::WidestTexts()) {
        const QLineEdit* edit = Box(*window_, id);
        const int needed = edit->fontMetrics().horizontalAdvance(QStringFrom(text));
        QVERIFY2(needed <= TextRoom(*edit), qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                                           .arg(QStringFrom(text))
                                                           .arg(needed)
                                                           .arg(TextRoom(*edit))));
        QVERIFY(edit->fontMetrics().height() <= edit->height() - 4);
    }
}

void Form1Test::windowIsFixedWithoutMaximize() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Zarvel Calc - by Pemberlow"));
    QCOMPARE(window_->size(), QSize(241, 143));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->geometry().topLeft(), QPoint(154, 173));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    window_->showMaximized();
    QCOMPARE(window_->size(), QSize(241, 143));
}

void Form1Test::tabOrderCyclesThroughTheBoxes() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), Box(*window_, Control::txtAX));
    QStringList visited;
    for (int step = 0; step < 7; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             (QStringList{"txtAY", "txtAZ", "txtBX", "txtBY", "txtBZ", "txtZarvel", "txtAX"}));
}

// As in a dialog, the box that had the focus has it again when the window
// comes back from being minimized or from another window.
void Form1Test::focusComesBackToTheLastBox() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QLineEdit* box = Box(*window_, Control::txtBY);
    box->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), box);

    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());
    window_->showNormal();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), box);

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(QApplication::focusWidget() != box);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), box);
}

void Form1Test::boxesHaveAccessibleNames() {
    const QStringList expected{"Point A X", "Point A Y", "Point A Z", "Point B X",
                               "Point B Y", "Point B Z", "Direction"};
    QStringList names;
    for (const Control id : zarvel::ui::kTabOrder) {
        names << Box(*window_, id)->accessibleName();
    }
    QCOMPARE(names, expected);
}

void Form1Test::pictureAndIconAreLoaded() {
    const auto* picture = window_->findChild<QLabel*>("Image1");
    QCOMPARE(picture->pixmap().size(), QSize(32, 32));
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)}) {
        QVERIFY(sizes.contains(size));
    }
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
