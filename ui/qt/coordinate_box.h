// A coordinate box on Linux: a line edit that keeps to one line of at most
// a given number of characters by refusing, as the edit is made, what would
// not fit, so that its own undo history stays whole.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <cstddef>

class CoordinateBox final : public QLineEdit {
    Q_OBJECT

  public:
    CoordinateBox(std::size_t maxCharacters, QWidget* parent);

    // Pastes what fits of the clipboard's text where the caret is, or in
    // place of the selection, as one step that Undo takes back.
    void pasteFitting(QClipboard::Mode mode = QClipboard::Clipboard);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Ends the undo step the line edit is in, leaving caret and selection.
    void endUndoStep();

    std::size_t maxCharacters_;
};
