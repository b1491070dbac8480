// The Linux window, driven through its real widgets on Qt's offscreen platform.
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>

namespace {

QLineEdit* Box(const QWidget& window, const QString& name) {
    auto* box = window.findChild<QLineEdit*>(name);
    if (box == nullptr) {
        qFatal("no text box %s", qPrintable(name));
    }
    return box;
}

QString Output(const QWidget& window) {
    return Box(window, QStringLiteral("txtZarvel"))->text();
}

// Selects the box's text and types over it, one key at a time, as a user does.
QStringList TypeOver(const QWidget& window, const QString& name, const QString& keys) {
    QLineEdit* box = Box(window, name);
    box->setFocus();
    box->selectAll();
    QStringList outputs;
    for (const QChar key : keys) {
        QTest::keyClick(box, key.toLatin1());
        outputs << Output(window);
    }
    return outputs;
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
    constexpr int lineEditInnerMargin = 2; // QLineEdit's fixed margin on each side
    return contents.width() - box.textMargins().left() - box.textMargins().right() -
           2 * lineEditInnerMargin;
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startsWithZerosBeforeItIsShown();
    void typingRecomputesOnEveryKey_data();
    void typingRecomputesOnEveryKey();
    void eighthCharacterIsRefused_data();
    void eighthCharacterIsRefused();
    void emptiedBoxCountsAsZero();
    void programWritesRecompute();
    void outputBoxKeepsTypedTextUntilNextEdit();
    void failureShowsItsKindAndRecovers();
    void outputUsesTheLocaleDecimalSeparator();
    void followsTheSystemLocale();
    void controlsStandWhereDescribed_data();
    void controlsStandWhereDescribed();
    void labelsShowTheirWholeCaption();
    void widestTextsFitTheirBoxes_data();
    void widestTextsFitTheirBoxes();
    void windowIsFixedWithoutMaximize();
    void tabOrderCyclesThroughTheBoxes();
    void boxesHaveAccessibleNames_data();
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
    QLocale::setDefault(QLocale::system());
}

void Form1Test::startsWithZerosBeforeItIsShown() {
    for (const char* name : {"txtAX", "txtAY", "txtAZ", "txtBX", "txtBY", "txtBZ"}) {
        QCOMPARE(Box(*window_, name)->text(), QStringLiteral("0"));
    }
    QCOMPARE(Output(*window_), QStringLiteral("(0/0/0)"));
    QCOMPARE(window_->focusWidget(), Box(*window_, "txtAX"));
}

void Form1Test::typingRecomputesOnEveryKey_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("outputs"); // after each key

    QTest::newRow("minus passes through zero") << "txtBX"
                                               << "-5" << QStringList{"(0/0/0)", "(-1/0/0)"};
    QTest::newRow("decimal digits")
        << "txtAZ"
        << "0.0122"
        << QStringList{"(0/0/0)", "(0/0/0)", "(0/0/0)", "(0/0/-1)", "(0/0/-1.2)", "(0/0/-1.22)"};
    QTest::newRow("exponent until overflow")
        << "txtBY"
        << "1e15" << QStringList{"(0/1/0)", "(0/1/0)", "(0/1/0)", "Overflow"};
    QTest::newRow("short vector divides by zero")
        << "txtBX"
        << "0.005" << QStringList{"(0/0/0)", "(0/0/0)", "(0/0/0)", "(0/0/0)", "Division by zero"};
    QTest::newRow("junk after the number") << "txtBY"
                                           << "7x" << QStringList{"(0/1/0)", "(0/1/0)"};
}

void Form1Test::typingRecomputesOnEveryKey() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QStringList, outputs);
    QCOMPARE(TypeOver(*window_, box, keys), outputs);
    QCOMPARE(Box(*window_, box)->text(), keys);
}

void Form1Test::eighthCharacterIsRefused_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("typed") << ""
                           << "12345678"
                           << ""
                           << "1234567";
    QTest::newRow("pasted into an empty box") << ""
                                              << ""
                                              << "12345678"
                                              << "1234567";
    QTest::newRow("pasted after six characters") << "123456"
                                                 << ""
                                                 << "78"
                                                 << "1234567";
    QTest::newRow("typed into a full box") << "1234567"
                                           << "8"
                                           << ""
                                           << "1234567";
}

void Form1Test::eighthCharacterIsRefused() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QLineEdit* box = Box(*window_, "txtBX");
    box->setText(before);
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(box, QKeySequence::Paste);
    }
    QCOMPARE(box->text(), after);
    QCOMPARE(Output(*window_), QStringLiteral("(1/0/0)"));
}

void Form1Test::emptiedBoxCountsAsZero() {
    TypeOver(*window_, "txtBX", "3");
    QCOMPARE(Output(*window_), QStringLiteral("(1/0/0)"));
    QLineEdit* ax = Box(*window_, "txtAX");
    ax->setText("3");
    QCOMPARE(Output(*window_), QStringLiteral("(0/0/0)"));
    ax->setFocus();
    ax->selectAll();
    QTest::keyClick(ax, Qt::Key_Backspace);
    QCOMPARE(ax->text(), QString());
    QCOMPARE(Output(*window_), QStringLiteral("(1/0/0)"));
}

void Form1Test::programWritesRecompute() {
    Box(*window_, "txtBX")->setText("3");
    Box(*window_, "txtBY")->setText("4");
    QCOMPARE(Output(*window_), QStringLiteral("(0.6/0.8/0)"));
    Box(*window_, "txtAX")->setText("1");
    Box(*window_, "txtAY")->setText("2");
    Box(*window_, "txtAZ")->setText("3");
    Box(*window_, "txtBX")->setText("4");
    Box(*window_, "txtBY")->setText("6");
    Box(*window_, "txtBZ")->setText("3");
    QCOMPARE(Output(*window_), QStringLiteral("(0.6/0.8/0)"));
}

void Form1Test::outputBoxKeepsTypedTextUntilNextEdit() {
    QLineEdit* output = Box(*window_, "txtZarvel");
    output->setFocus();
    output->selectAll();
    QTest::keyClicks(output, "my note, longer than seven characters");
    QCOMPARE(output->text(), QStringLiteral("my note, longer than seven characters"));
    TypeOver(*window_, "txtBZ", "2");
    QCOMPARE(output->text(), QStringLiteral("(0/0/1)"));
}

void Form1Test::failureShowsItsKindAndRecovers() {
    TypeOver(*window_, "txtBX", "1e15");
    QCOMPARE(Output(*window_), QStringLiteral("Overflow"));
    QCOMPARE(Box(*window_, "txtBX")->text(), QStringLiteral("1e15"));
    QTest::keyClick(Box(*window_, "txtBX"), Qt::Key_Backspace);
    QCOMPARE(Output(*window_), QStringLiteral("(1/0/0)"));
}

void Form1Test::outputUsesTheLocaleDecimalSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TypeOver(*window_, "txtBX", "3");
    TypeOver(*window_, "txtBY", "4");
    QCOMPARE(Output(*window_), QStringLiteral("(0,6/0,8/0)"));
    // Typed numbers still take only '.' as their decimal point.
    TypeOver(*window_, "txtBY", "0,5");
    QCOMPARE(Output(*window_), QStringLiteral("(1/0/0)"));
}

// Run once as it is and once under LC_ALL=de_DE.UTF-8 (see CMakeLists.txt).
void Form1Test::followsTheSystemLocale() {
    const QString expectedSeparator = qEnvironmentVariable("ZARVEL_EXPECTED_SEPARATOR", ".");
    QCOMPARE(QLocale().decimalPoint(), expectedSeparator);
    Box(*window_, "txtBX")->setText("3");
    Box(*window_, "txtBY")->setText("4");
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
    QCOMPARE(version->text(), QStringLiteral("v1.03"));
    QVERIFY(title->geometry().right() < version->geometry().left());
}

void Form1Test::widestTextsFitTheirBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("negative coordinate") << "txtAX"
                                         << "-999999";
    QTest::newRow("positive coordinate") << "txtBZ"
                                         << "9999999";
    QTest::newRow("widest direction") << "txtZarvel"
                                      << "(-0.71/-0.71/-0.71)";
    QTest::newRow("division by zero") << "txtZarvel"
                                      << "Division by zero";
}

void Form1Test::widestTextsFitTheirBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    const QLineEdit* edit = Box(*window_, box);
    QVERIFY2(edit->fontMetrics().horizontalAdvance(text) <= TextRoom(*edit),
             qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                            .arg(text)
                            .arg(edit->fontMetrics().horizontalAdvance(text))
                            .arg(TextRoom(*edit))));
    QVERIFY(edit->fontMetrics().height() <= edit->height() - 4);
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
    QCOMPARE(QApplication::focusWidget(), Box(*window_, "txtAX"));
    QStringList visited;
    for (int step = 0; step < 7; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             (QStringList{"txtAY", "txtAZ", "txtBX", "txtBY", "txtBZ", "txtZarvel", "txtAX"}));
}

void Form1Test::boxesHaveAccessibleNames_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("txtAX") << "txtAX"
                           << "Point A X";
    QTest::newRow("txtAY") << "txtAY"
                           << "Point A Y";
    QTest::newRow("txtAZ") << "txtAZ"
                           << "Point A Z";
    QTest::newRow("txtBX") << "txtBX"
                           << "Point B X";
    QTest::newRow("txtBY") << "txtBY"
                           << "Point B Y";
    QTest::newRow("txtBZ") << "txtBZ"
                           << "Point B Z";
    QTest::newRow("txtZarvel") << "txtZarvel"
                               << "Direction";
}

void Form1Test::boxesHaveAccessibleNames() {
    QFETCH(QString, box);
    QFETCH(QString, accessibleName);
    QCOMPARE(Box(*window_, box)->accessibleName(), accessibleName);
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
