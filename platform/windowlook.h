#pragma once
// The look the tool windows share: a wash from near-white down to the program's light blue behind
// their controls, and push buttons with a light blue face that lightens under the mouse.

class QPushButton;
class QWidget;

// Paints the wash over the whole window; for its paint event.
void paintWindowWash(QWidget& window);
void giveButtonLook(QPushButton& button);
