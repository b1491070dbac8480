// What the window tells assistive technology, read through Qt's accessibility
// interfaces on the offscreen platform: the faster check beside Orca's.
#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using zarvel::ui::Control;

class Accessibility : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "interfaces_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    QAccessibleInterface* Of(Control id) const {
        return QAccessible::queryAccessibleInterface(window_.control(id));
    }
    static inline std::unique_ptr<QApplication> app_;
    Form1 window_;
};

TEST_F(Accessibility, WindowIsAFrameNamedByItsTitle) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&window_);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), window_.windowTitle());
    EXPECT_EQ(Of(Control::Image1)->text(QAccessible::Name), "Microchip");
}

TEST_F(Accessibility, CaptionsLabelTheirBoxesWhoseNamesStay) {
    const struct {
        Control caption;
        std::vector<Control> boxes;
        std::vector<QString> names;
    } cases[] = {
        {Control::Label2_0,
         {Control::txtAX, Control::txtAY, Control::txtAZ},
         {"Point A X", "Point A Y", "Point A Z"}},
        {Control::Label2_1,
         {Control::txtBX, Control::txtBY, Control::txtBZ},
         {"Point B X", "Point B Y", "Point B Z"}},
        {Control::Label4, {Control::txtZarvel}, {"Direction"}},
    };
    for (const auto& row : cases) {
        std::vector<QObject*> labelled;
        for (const auto& [target, relation] : Of(row.caption)->relations(QAccessible::Labelled)) {
            labelled.push_back(target->object());
        }
        std::vector<QObject*> expected;
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            expected.push_back(window_.control(row.boxes[i]));
            EXPECT_EQ(Of(row.boxes[i])->text(QAccessible::Name), row.names[i]);
        }
        EXPECT_EQ(labelled, expected) << Of(row.caption)->text(QAccessible::Name).toStdString();
    }
}

TEST_F(Accessibility, TextAttributesCoverTheWholeValue) {
    window_.textBox(Control::txtBY)->setText("45");
    QAccessibleTextInterface* text = Of(Control::txtBY)->textInterface();
    ASSERT_NE(text, nullptr);
    struct OffsetCase {
        int offset, start, end;
    };
    const OffsetCase cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 2, 2}};
    for (const auto& row : cases) {
        int start = -1;
        int end = -1;
        text->attributes(row.offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(row.start, row.end)) << "offset " << row.offset;
    }
    EXPECT_EQ(text->text(0, text->characterCount()), "45");
}

// The offscreen platform has no accessibility to make active, so the events
// themselves are Orca's test's to hear; here, what they present.
TEST_F(Accessibility, NewOutputsGoToAnInvisibleNotification) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&window_);
    QAccessibleInterface* statusBar = window->child(window->childCount() - 1);
    ASSERT_EQ(statusBar->role(), QAccessible::StatusBar);
    ASSERT_EQ(statusBar->childCount(), 1);
    QAccessibleInterface* notification = statusBar->child(0);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->parent()->parent()->object(), &window_);
    EXPECT_EQ(notification->text(QAccessible::Name), "") << "at load";

    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    QLineEdit* box = window_.textBox(Control::txtBX);
    box->setFocus();
    const struct {
        const char* typed;
        const char* presented;
    } cases[] = {{"3", "(1/0/0)"}, {"0.005", "Division by zero"}, {"0", "(0/0/0)"}};
    for (const auto& row : cases) {
        box->setText(row.typed);
        EXPECT_EQ(notification->text(QAccessible::Name), row.presented) << row.typed;
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_EQ(window_.findChildren<QWidget*>().size(), zarvel::ui::kControlCount)
        << "nothing added to the window's widgets";
}

} // namespace
