// The program's only window, built from the window description.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

class Form1 : public QWidget {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

    // Reads the six coordinate boxes afresh and writes the output box.
    void RecalcDirection();

  private:
    void BuildControls();
    void Form_Load();

    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    std::array<QLabel*, 4> lblSlash{};
    QLineEdit* txtAX = nullptr;
    QLineEdit* txtAY = nullptr;
    QLineEdit* txtAZ = nullptr;
    QLineEdit* txtBX = nullptr;
    QLineEdit* txtBY = nullptr;
    QLineEdit* txtBZ = nullptr;
    QLineEdit* txtZarvel = nullptr;
    QLabel* Image1 = nullptr;

    std::array<QLineEdit*, 6> coordinateBoxes_{};
};
