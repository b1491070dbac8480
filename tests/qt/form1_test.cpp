// The Linux window, driven through its real widgets on Qt's offscreen
// platform: the shared window tables, then what only Qt has.
#include "form1.h"
#include "unicode_text.h"
#include "window_cases.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>

namespace {

using zarvel::test::FocusAction;
using zarvel::test::WindowState;
using zarvel::ui::Control;

// The length is passed because a string_view need not end in a NUL.
QString QStringFrom(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The width a line edit leaves for its text, after its frame and margins.
int TextRoom(const QLineEdit& box) {
    // Rebuilds the style option that QLineEdit fills for itself in a protected function, so that
    // the style answers with the rectangle the box really uses. With contents 60 wide and no text
    // margins, the room is 60 less kLineEditInnerMargin on either side.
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

// The window through its real widgets, keys and clipboard. Qt places widgets
// in logical pixels; the tables speak of device pixels, which Qt's scaling
// makes of them by rounding each.
class QtWindowDriver final : public zarvel::test::WindowDriver {
  public:
    // The driver only refers to the window, so a test that replaces its window must do so before
    // making the driver.
    explicit QtWindowDriver(Form1& window) : window_(window) {}

    std::string Text(Control box) override { return Box(box)->text().toStdString(); }
    void Write(Control box, std::string_view text) override {
        // setText also clears the undo history, so a later Undo cannot go back past this text.
        Box(box)->setText(QStringFrom(text));
    }
    void SelectAll(Control box) override {
        // The focus comes first, so that the selection made next stands whatever gaining the focus
        // does to it.
        Box(box)->setFocus();
        Box(box)->selectAll();
    }
    void MoveCaret(Control box, std::size_t caret) override {
        Box(box)->setFocus();
        // The cases count characters, Qt counts UTF-16 units. After one character outside the
        // basic plane, caret 1 is Qt's position 2; Caret converts the other way.
        Box(box)->setCursorPosition(
            static_cast<int>(zarvel::test::Utf16OffsetOfCharacter(Text(box), caret)));
    }
    std::size_t Caret(Control box) override {
        return zarvel::test::CharactersBeforeUtf16(
            Text(box), static_cast<std::size_t>(Box(box)->cursorPosition()));
    }
    bool WholeTextSelected(Control box) override {
        // An empty box counts as wholly selected, since both texts are then empty.
        return Box(box)->selectedText() == Box(box)->text();
    }
    void TypeCharacter(Control box, std::string_view character) override {
        // The character travels as the event's text with no key of its own, so that characters
        // found on no keyboard, or made of two UTF-16 units, arrive in one key press.
        QTest::sendKeyEvent(QTest::Click, Box(box), Qt::Key_unknown, QStringFrom(character),
                            Qt::NoModifier);
    }
    void Backspace(Control box) override { QTest::keyClick(Box(box), Qt::Key_Backspace); }
    void Paste(Control box, std::string_view text) override {
        // Replaces whatever the application's clipboard held, then pastes with the platform's own
        // shortcut.
        QApplication::clipboard()->setText(QStringFrom(text));
        QTest::keySequence(Box(box), QKeySequence::Paste);
    }
    void Undo(Control box) override { QTest::keySequence(Box(box), QKeySequence::Undo); }

    // Gives std::nullopt when nothing has the focus or a widget outside kTabOrder has it.
    std::optional<Control> Focus() override {
        for (const Control id : zarvel::ui::kTabOrder) {
            if (QApplication::focusWidget() == Box(id)) {
                return id;
            }
        }
        return std::nullopt;
    }
    // The box matters to ClickInto alone. A QVERIFY that fails in here marks the test as failed
    // but returns from this function only, so the caller carries on with its next step.
    void Do(FocusAction action, Control box) override {
        switch (action) {
        case FocusAction::ShowWindow:
            window_.show();
            QVERIFY(QTest::qWaitForWindowActive(&window_));
            break;
        case FocusAction::Tab:
            // The key goes to whichever widget has the focus, so the window must be shown and
            // active before this.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case FocusAction::ShiftTab:
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
            // set.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case FocusAction::ClickInto:
            // Gives the focus for the reason a click would, without a mouse press that would also
            // place the caret.
            Box(box)->setFocus(Qt::MouseFocusReason);
            break;
        case FocusAction::MinimizeAndRestore:
            window_.showMinimized();
            // qWaitFor: QTRY_VERIFY's expansion narrows under -Wconversion in Qt 6.8.
            QVERIFY(QTest::qWaitFor([this] { return window_.isMinimized(); }));
            // Restored only once it is seen to be minimized. Showing it does not by itself ensure
            // activation, hence the separate request and the wait.
            window_.showNormal();
            window_.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window_));
            break;
        case FocusAction::AnotherWindowAndBack: {
            // Lives until the end of this block, so it is still there when the window is activated
            // again and is destroyed afterwards.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            window_.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window_));
            break;
        }
        }
    }
    void AskToMaximize() override { window_.showMaximized(); }
    WindowState State() override {
        // Qt can hold the minimized and maximized states together, so minimized is asked about
        // first.
        if (window_.isMinimized()) {
            return WindowState::Minimized;
        }
        return window_.isMaximized() ? WindowState::Maximized : WindowState::Normal;
    }

    int DotsPerInch() override { return qRound(zarvel::ui::kBaseDotsPerInch * Ratio()); }
    // geometry() leaves out the window's frame, which makes it the client area.
    zarvel::ui::Rect ClientArea() override { return Device(window_.geometry()); }
    zarvel::ui::Rect Place(Control control) override {
        return Device(window_.control(control)->geometry());
    }
    int TextWidth(Control control, std::string_view text) override {
        return Device(window_.control(control)->fontMetrics().horizontalAdvance(QStringFrom(text)));
    }
    // The member hides the free function of the same name, which the leading :: reaches.
    int TextRoom(Control box) override { return Device(::TextRoom(*Box(box))); }
    int PictureSize() override {
        // A pixmap's width is already in device pixels; passing it through Device would scale it
        // twice.
        return qobject_cast<QLabel*>(window_.control(zarvel::ui::kPicture))->pixmap().width();
    }
    // Forwards to a static function so that the focus cases can be sorted without a window at
    // hand.
    bool Can(zarvel::test::Ability ability) override { return WindowCan(ability); }
    // A window of its own on a platform that manages windows.
    static bool WindowCan(zarvel::test::Ability /*ability*/) { return true; }
    std::optional<std::string> AccessibleName(Control control) override {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(window_.control(control));
        // No interface is kept apart from an empty name. Qt owns the interface, so it is not
        // deleted here.
        if (accessible == nullptr) {
            return std::nullopt;
        }
        return accessible->text(QAccessible::Name).toStdString();
    }

  private:
    QLineEdit* Box(Control box) const { return window_.textBox(box); }
    qreal Ratio() const { return window_.devicePixelRatioF(); }
    int Device(int logical) const { return qRound(logical * Ratio()); }
    zarvel::ui::Rect Device(const QRect& logical) const {
        // Position and size are rounded separately, as Qt does it, so the right edge can differ
        // from a rounded right edge: at a ratio of 1.25, x 1 and width 1 both stay 1 and end at 2,
        // while 2 on its own becomes 3.
        return {Device(logical.x()), Device(logical.y()), Device(logical.width()),
                Device(logical.height())};
    }

    Form1& window_;
};

void ExpectNone(const std::vector<std::string>& differences) {
    // Reports the first difference only. The message has its own check because front() on an empty
    // vector is undefined.
    QVERIFY2(differences.empty(), differences.empty() ? "" : differences.front().c_str());
}

} // namespace

// Qt Test runs the private slots as tests, calling init and cleanup around each one and around
// each row of a table. A slot ending in _data fills the rows for the test it is named after.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startsWithZeros();
    void behavesAsTheWindowCasesSay_data();
    void behavesAsTheWindowCasesSay();
    void movesTheFocusAsTheFocusCasesSay_data();
    void movesTheFocusAsTheFocusCasesSay();
    void focusCasesThatCannotApplyHere();
    void followsTheSystemLocale();
    void laysOutAsTheLayoutRowsSay();
    void windowIsFixedWithoutMaximize();
    void boxesHaveAccessibleNames();
    void fontIsTheOneTheLayoutWasMadeFor();
    void pictureAndIconAreLoaded();

  private:
    std::unique_ptr<Form1> window_;
};

void Form1Test::init() {
    window_ = std::make_unique<Form1>();
}

void Form1Test::cleanup() {
    // Destroys the window now; if left to the next init, the new window would be built while the
    // old one still existed.
    window_.reset();
}

void Form1Test::startsWithZeros() {
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::CheckStart(driver));
}

void Form1Test::behavesAsTheWindowCasesSay_data() {
    QTest::addColumn<int>("index");
    const auto& cases = zarvel::test::WindowCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The row carries the case's index, which the test looks up again. The name goes through
        // std::string because newRow needs a terminated string.
        QTest::newRow(std::string(cases[i].name).c_str()) << static_cast<int>(i);
    }
}

void Form1Test::behavesAsTheWindowCasesSay() {
    QFETCH(int, index);
    const zarvel::test::WindowCase& windowCase =
        zarvel::test::WindowCases().at(static_cast<std::size_t>(index));
    const std::string separator(windowCase.decimalSeparator);
    // Replaces the window from init with one using the case's separator. The lambda holds its own
    // copy, so it does not depend on this function's local.
    window_ = std::make_unique<Form1>(nullptr, [separator] { return separator; });
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::RunWindowCase(driver, windowCase));
}

void Form1Test::movesTheFocusAsTheFocusCasesSay_data() {
    QTest::addColumn<int>("index");
    const auto& cases = zarvel::test::FocusCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Uses the same check as focusCasesThatCannotApplyHere, so a case left out here is listed
        // there with its reason.
        if (!zarvel::test::NotApplicable(QtWindowDriver::WindowCan, cases[i])) {
            QTest::newRow(std::string(cases[i].name).c_str()) << static_cast<int>(i);
        }
    }
}

// The focus cases a desktop window cannot run (a page's), with their reasons.
void Form1Test::focusCasesThatCannotApplyHere() {
    QStringList reasons;
    for (const zarvel::test::FocusCase& focusCase : zarvel::test::FocusCases()) {
        if (const auto reason = zarvel::test::NotApplicable(QtWindowDriver::WindowCan, focusCase)) {
            reasons << QStringFrom(focusCase.name) + QStringLiteral(": ") +
                           QString::fromStdString(*reason);
        }
    }
    if (!reasons.isEmpty()) {
        // Shows the cases left out as a skip with reasons, so that they do not vanish from the
        // results.
        QSKIP(qPrintable(QStringLiteral("not applicable: ") + reasons.join(QStringLiteral("; "))));
    }
}

void Form1Test::movesTheFocusAsTheFocusCasesSay() {
    QFETCH(int, index);
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::RunFocusCase(
        driver, zarvel::test::FocusCases().at(static_cast<std::size_t>(index))));
}

// Run once as it is and under German and Arabic settings (see CMakeLists.txt).
void Form1Test::followsTheSystemLocale() {
    const QString expectedSeparator = qEnvironmentVariable("ZARVEL_EXPECTED_SEPARATOR", ".");
    QCOMPARE(QString::fromStdString(SystemDecimalSeparator()), expectedSeparator);
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::CheckDecimalSeparator(driver, expectedSeparator.toStdString()));
}

// Run at every scale (see CMakeLists.txt).
void Form1Test::laysOutAsTheLayoutRowsSay() {
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::CheckLayout(driver));
}

void Form1Test::windowIsFixedWithoutMaximize() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Zarvel Calc - by Pemberlow"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    // The label is found by its object name, which therefore has to stay "Label5".
    QCOMPARE(window_->findChild<QLabel*>("Label5")->text(),
             QStringLiteral("v" ZARVEL_VERSION_TEXT));
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::CheckFixedWindow(driver));
}

void Form1Test::boxesHaveAccessibleNames() {
    QtWindowDriver driver(*window_);
    ExpectNone(zarvel::test::CheckAccessibleNames(driver));
}

// Run once with a font configuration that lacks Liberation Sans (see
// CMakeLists.txt): the layout then holds in the font that stands in for it.
void Form1Test::fontIsTheOneTheLayoutWasMadeFor() {
    // QFontInfo tells which font is really in use, whereas the QFont would only repeat the family
    // asked for.
    const QString family = QFontInfo(window_->font()).family();
    if (qEnvironmentVariableIsSet("ZARVEL_WITHOUT_LIBERATION")) {
        QVERIFY2(!family.contains(QStringLiteral("Liberation")), qPrintable(family));
    } else {
        QCOMPARE(family, PreferredWindowFont().family());
    }
}

void Form1Test::pictureAndIconAreLoaded() {
    // Other sizes may be present too; these three have to be.
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)}) {
        QVERIFY(sizes.contains(size));
    }
}

// Supplies main with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
