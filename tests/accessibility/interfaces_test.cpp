// What the window tells assistive technology, read through Qt's accessibility
// interfaces on the offscreen platform: the faster check beside Orca's.
#include "form1.h"
#include "unicode_text.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using zarvel::ui::Control;
using zarvel::ui::unicode::VisibleCharacterCount;

// One QApplication serves the whole suite, since Qt allows a single instance at a time and widgets
// cannot be built without one. window_ is built anew for each test, so texts, focus and selections
// left by one test do not reach the next.
class Accessibility : public testing::Test {
  protected:
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // rather than locals that end with this call.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "interfaces_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Ends the application after the last test's window is gone and before static destruction,
    // when Qt's own globals may already be torn down.
    static void TearDownTestSuite() { app_.reset(); }

    // Qt caches and owns the interface, so callers must not delete it. Most tests use the result
    // unchecked, which relies on Qt having an interface for the control.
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

// Asks each caption which objects it labels and compares them with the expected boxes as vectors,
// so order counts as well as membership: Label2_0 must give txtAX, txtAY, txtAZ, with none
// missing, extra or repeated. A box must also keep its own name, such as "Point A X", rather than
// take over the caption's text.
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
        // Labelled selects the objects this caption labels; Label would ask the opposite question,
        // which objects label the caption.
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
    // An offset inside "45" reports the whole run, 0 to 2, while the end offset 2 reports an empty
    // run at the end.
    const OffsetCase cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 2, 2}};
    for (const auto& row : cases) {
        // No expected pair holds -1, so a call that leaves its outputs unwritten fails instead of
        // matching by chance.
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
    // The status bar is found by position, so it has to stay the last accessible child; the role
    // check below stops the test before child(0) if something else comes last.
    QAccessibleInterface* statusBar = window->child(window->childCount() - 1);
    ASSERT_EQ(statusBar->role(), QAccessible::StatusBar);
    ASSERT_EQ(statusBar->childCount(), 1);
    QAccessibleInterface* notification = statusBar->child(0);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    // The way up must agree with the way down: notification, status bar, window.
    EXPECT_EQ(notification->parent()->parent()->object(), &window_);
    EXPECT_EQ(notification->text(QAccessible::Name), "") << "at load";

    window_.show();
    // A widget takes the keyboard focus only in an active window, so without this wait the
    // focusWidget() checks below could see null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    QLineEdit* box = window_.textBox(Control::txtBX);
    box->setFocus();
    // The other coordinates stay as loaded. A difference of 3 along x gives the unit vector
    // (1/0/0). For 0.005 the square is 0.000025, which rounds to 0 at four decimal places, so the
    // length is 0 although the points differ, and the failure text is presented. Equal points give
    // (0/0/0) instead of a failure.
    const struct {
        const char* typed;
        const char* presented;
    } cases[] = {{"3", "(1/0/0)"}, {"0.005", "Division by zero"}, {"0", "(0/0/0)"}};
    for (const auto& row : cases) {
        // setText emits its change signal before it returns, so the new output has to be in the
        // notification at once, with no turn of the event loop between. The focus must stay in the
        // box, or typing would be interrupted.
        box->setText(row.typed);
        EXPECT_EQ(notification->text(QAccessible::Name), row.presented) << row.typed;
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_EQ(window_.findChildren<QWidget*>().size(), zarvel::ui::kControlCount)
        << "nothing added to the window's widgets";
}

// What dictation and voice control do through AT-SPI's EditableText, and
// how the box rules hold for it: each edit is a paste over the range it
// names, its offsets clamped to the text.
enum class Edit { SetValue, Insert, Delete, Replace };

// Which fields matter depends on the edit: SetValue ignores start and end, Insert ignores end, and
// Delete ignores text. The reason in why is printed when a row fails.
struct EditCase {
    const char* why;
    Control box;
    QString before;
    Edit edit;
    int start;
    int end;
    QString text;
    QString after;
};

// Seven characters of eleven UTF-16 units each: four emoji held together by
// three zero-width joiners, the first at units 2 to 3.
const QString kFamily =
    QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
// These 77 UTF-16 units fill an input box exactly, because its limit of seven counts visible
// characters. Taking one joiner out splits a family in two and makes eight.
const QString kSevenFamilies = kFamily.repeated(7);

TEST_F(Accessibility, EditsKeepTheBoxRules) {
    // Longer than the limit of either kind of box, seven visible characters for input and 32767
    // units for output, so both have to cut it.
    const QString longText(40000, QLatin1Char('1'));
    // An edit that adds too much keeps the part that fits: "89" at the end of "123456" leaves room
    // for one character and gives "1234568". An edit whose result would be too long without adding
    // text is refused whole, as with the joiner of a full box. Offset 1 of kFamily lies inside the
    // first emoji's surrogate pair and moves back to 0, so the "1" lands before the family. The
    // output box already holds 7 units, so 32767 - 7 more go in.
    const EditCase cases[] = {
        {"a value over the whole text is a paste there", Control::txtAX, "0", Edit::SetValue, 0, 0,
         "123456780", "1234567"},
        {"new contents replace all of the text", Control::txtAX, "0", Edit::Replace, 0, 1,
         "123456780", "1234567"},
        {"inserting at the start", Control::txtAX, "0", Edit::Insert, 0, 0, "7", "70"},
        {"inserting at the end", Control::txtAX, "0", Edit::Insert, 1, 0, "7", "07"},
        {"inserting past the end", Control::txtAX, "0", Edit::Insert, 100000, 0, "7", "07"},
        {"inserting at the largest offset", Control::txtAX, "0", Edit::Insert, INT_MAX, 0, "7",
         "07"},
        {"inserting at the smallest offset", Control::txtAX, "0", Edit::Insert, INT_MIN, 0, "7",
         "70"},
        {"inserting what fits only in part", Control::txtAX, "123456", Edit::Insert, 6, 0, "89",
         "1234568"},
        {"inserting into a full box", Control::txtAX, "1234567", Edit::Insert, 3, 0, "8",
         "1234567"},
        {"a long text keeps what fits", Control::txtAY, "0", Edit::Replace, 0, 1, longText,
         "1111111"},
        {"a line break ends what goes in", Control::txtAZ, "", Edit::Insert, 0, 0, "12\n34", "12"},
        {"deleting all there is", Control::txtBX, "123", Edit::Delete, INT_MIN, INT_MAX, "", ""},
        {"deleting in either order", Control::txtBX, "123", Edit::Delete, INT_MAX, 1, "", "1"},
        {"deleting a joiner where the pieces fit", Control::txtBY, kFamily, Edit::Delete, 2, 3, "",
         kFamily.left(2) + kFamily.mid(3)},
        {"deleting a joiner of a full box", Control::txtBY, kSevenFamilies, Edit::Delete, 2, 3, "",
         kSevenFamilies},
        {"replacing a joiner of a full box", Control::txtBZ, kSevenFamilies, Edit::Replace, 2, 3,
         "1", kSevenFamilies},
        {"replacing inside a surrogate pair", Control::txtBZ, kFamily, Edit::Replace, 1, 1, "1",
         "1" + kFamily},
        {"the output box keeps its own length", Control::txtZarvel, "(0/0/0)", Edit::Insert,
         INT_MAX, 0, longText, "(0/0/0)" + longText.left(32767 - 7)},
        {"the output box, deleted from both ends", Control::txtZarvel, "(0/0/0)", Edit::Delete,
         INT_MIN, INT_MAX, "", ""},
    };
    for (const EditCase& row : cases) {
        QLineEdit* box = window_.textBox(row.box);
        box->setText(row.before);
        // Confirms that the box took the starting text unchanged; otherwise a row could pass or
        // fail because of setText rather than the edit.
        ASSERT_EQ(box->text(), row.before) << row.why;
        QAccessibleInterface* accessible = Of(row.box);
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        ASSERT_NE(editable, nullptr);
        switch (row.edit) {
        case Edit::SetValue:
            accessible->setText(QAccessible::Value, row.text);
            break;
        case Edit::Insert:
            editable->insertText(row.start, row.text);
            break;
        case Edit::Delete:
            editable->deleteText(row.start, row.end);
            break;
        case Edit::Replace:
            editable->replaceText(row.start, row.end, row.text);
            break;
        }
        EXPECT_EQ(box->text(), row.after) << row.why;
    }
}

// An edit through the accessibility interface must have the same effect as typing: the nine digits
// are cut to seven, and the output follows from the text that was kept.
TEST_F(Accessibility, AnEditRecomputesTheOutput) {
    Of(Control::txtBX)->setText(QAccessible::Value, "123456780");
    EXPECT_EQ(window_.textBox(Control::txtBX)->text(), "1234567");
    EXPECT_EQ(window_.textBox(Control::txtZarvel)->text(), "(1/0/0)");
}

TEST_F(Accessibility, ReadsClampEveryOffsetToTheText) {
    window_.textBox(Control::txtAX)->setText("12é34");
    QAccessibleTextInterface* text = Of(Control::txtAX)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 5);
    // Here -1 is just an offset before the text and clamps to 0. A reversed range reads as empty,
    // unlike deleteText, which takes its offsets in either order.
    const struct {
        int start, end;
        QString read;
    } reads[] = {
        {0, 5, "12é34"},   {INT_MIN, INT_MAX, "12é34"}, {INT_MAX, INT_MIN, ""},    {-1, 2, "12"},
        {3, 100000, "34"}, {INT_MAX, INT_MAX, ""},      {INT_MAX - 1, INT_MAX, ""}};
    for (const auto& row : reads) {
        EXPECT_EQ(text->text(row.start, row.end), row.read) << row.start << ".." << row.end;
    }
    // The five characters sit at offsets 0 to 4, so 5 is already the end and has no rectangle,
    // while 4 below is the last that has one.
    for (const int offset : {INT_MIN, -1, 5, 6, INT_MAX}) {
        EXPECT_TRUE(text->characterRect(offset).isNull()) << offset;
    }
    EXPECT_FALSE(text->characterRect(4).isNull());
    // At the end, and -1 meaning the end, the word and sentence that end there.
    for (const int offset : {5, -1}) {
        for (const auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            int start = -1;
            int end = -1;
            EXPECT_EQ(text->textAtOffset(offset, boundary, &start, &end), "12\u00E934") << offset;
            EXPECT_EQ(std::pair(start, end), std::pair(0, 5)) << offset;
        }
    }

    // The selection is reported in ascending order whichever way it was given, but the caret goes
    // to the second offset: INT_MAX to INT_MIN selects 0 to 5 and leaves the caret at 0.
    const struct {
        int start, end, selectionStart, selectionEnd, caret;
    } selections[] = {{INT_MIN, INT_MAX, 0, 5, 5}, {INT_MAX, INT_MIN, 0, 5, 0}, {1, 3, 1, 3, 3}};
    for (const auto& row : selections) {
        text->setSelection(0, row.start, row.end);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(row.selectionStart, row.selectionEnd))
            << row.start << ".." << row.end;
        EXPECT_EQ(text->cursorPosition(), row.caret) << row.start << ".." << row.end;
    }
    for (const auto& [position, caret] : {std::pair(INT_MIN, 0), std::pair(INT_MAX, 5)}) {
        text->setCursorPosition(position);
        EXPECT_EQ(text->cursorPosition(), caret) << position;
        text->scrollToSubstring(position, -position - 1);
    }
}

// Every pair of offsets that matter, through every call that takes one: no
// arithmetic overflows (the sanitized build aborts on one), a read gives
// part of the text, and an edit leaves a box the box rules allow.
TEST_F(Accessibility, EveryOffsetPairIsClampedToTheText) {
    // Eleven offsets make 121 pairs. The text is 13 units long: "1" at 0, the family from 1 to 11
    // and "3" at 12. So 1 is where the family starts, 3 is its first joiner and 4 its second
    // emoji, and the rest lie at the start or outside the text.
    const int offsets[] = {INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 3, 4, 100000, INT_MAX - 1, INT_MAX};
    QLineEdit* box = window_.textBox(Control::txtAX);
    QAccessibleInterface* accessible = Of(Control::txtAX);
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    for (const int start : offsets) {
        for (const int end : offsets) {
            const QString inserted = QStringLiteral("1\n3");
            // The edits at the end of the loop change the box, so the text is set again for each
            // pair.
            box->setText(QStringLiteral("1") + kFamily + QStringLiteral("3"));
            // Taken before the edits as the reference for the reads. An empty read passes too,
            // since a string contains the empty string.
            const QString shown = box->text();
            EXPECT_TRUE(shown.contains(text->text(start, end)));
            text->characterRect(start);
            text->setSelection(0, start, end);
            text->addSelection(start, end);
            text->scrollToSubstring(start, end);
            text->setCursorPosition(start);
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::LineBoundary}) {
                int from = 0;
                int to = 0;
                EXPECT_TRUE(shown.contains(text->textAtOffset(start, boundary, &from, &to)));
                // These results are not compared; the calls are made for the arithmetic they do on
                // extreme offsets.
                text->textBeforeOffset(start, boundary, &from, &to);
                text->textAfterOffset(start, boundary, &from, &to);
                text->attributes(start, &from, &to);
            }
            // The three edits run one after another without a reset, so the later ones clamp to
            // the text the earlier ones left. The line break in the inserted text tests that it
            // never reaches the box.
            editable->replaceText(start, end, inserted);
            editable->insertText(end, inserted);
            editable->deleteText(start, end);
            EXPECT_LE(VisibleCharacterCount(box->text().toStdString()), 7U) << start << ".." << end;
            EXPECT_FALSE(box->text().contains(QLatin1Char('\n')));
        }
    }
}

} // namespace
