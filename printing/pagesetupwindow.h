#pragma once
// "墨舟页面及打印设置": the printer, the paper and its size, the margins, the orientation, the
// copies and the print options, with a 1:12 sketch of the page. It works on the page settings it
// is given: 确 认 writes them to page.dat; 打 印 does the same and prints the document; 取 消 and
// the close box put them back as they were when the window opened.

#include "conversion/progress.h"
#include "printing/pagemodel.h"
#include "printing/papersize.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <functional>

class Printer;
struct PrinterPaper;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextDocument;

// The page at 1:12: the box is the sheet, its background the paper, and a green outline the
// margins. Sizes and places are twips of the box.
class PageSketch : public QWidget {
public:
    using QWidget::QWidget;

    QSizeF sheet() const { return sheet_; }
    // The margins are twips of the page.
    void setPage(const QSizeF& sheet, const QMarginsF& margins);
    // From the corner the left and top margins give to the one the right and bottom margins give;
    // margins wider than the sheet cross the corners.
    QRectF marginRectangle() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF sheet_;
    QMarginsF margins_;
};

class PageSetupWindow : public QWidget {
    Q_OBJECT
public:
    struct Document {
        std::function<const QTextDocument&()> text;
        std::function<PaperMode()> paperMode;
        // Lays the editor out again for the paper mode in force after a new page setting.
        std::function<void()> relayout;
        // The name a print job of the document goes by, and the strip that shows how far it got.
        std::function<QString()> name;
        std::function<ProgressStrip&()> strip;
    };

    // The settings outlive the window.
    PageSetupWindow(Printer& printer, PageSettings& page, Document document, QWidget* parent = nullptr);
    ~PageSetupWindow() override;

    // 打 印 is shown when the window is opened for printing, hidden for page setup.
    void showPrintButton(bool shown);

    // The controls, for the tests.
    QComboBox& printerBox() const { return *printerBox_; }
    QComboBox& paperBox() const { return *paperBox_; }
    QLineEdit& lengthBox() const { return *lengthBox_; }
    QLineEdit& widthBox() const { return *widthBox_; }
    QComboBox& copiesBox() const { return *copiesBox_; }
    QComboBox& colourBox() const { return *colourBox_; }
    // Left, right, top, bottom.
    QLineEdit& marginBox(MarginSide side) const { return *marginBoxes_[side]; }
    QRadioButton& portraitOption() const { return *portrait_; }
    QRadioButton& landscapeOption() const { return *landscape_; }
    QPushButton& confirmButton() const { return *confirm_; }
    QPushButton& cancelButton() const { return *cancel_; }
    QPushButton& printButton() const { return *print_; }
    PageSketch& sketch() const { return *sketch_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct PaperEntry {
        int code = 0;
        QSize tenthsMm; // width and length standing upright
    };

    void buildControls();
    void placePaperControls();
    void placePrintOptions();
    void placeMarginControls();
    void placeCopiesAndOrientation();
    void placeSketch();
    void placeButtons();
    void placeSpinners();
    void connectControls();
    void loadSettings();
    void printerChanged();
    void fillPaperList();
    void paperChosen(int index);
    void paperTyped();
    void fillSizeBoxes(int index);
    void marginEdited(MarginSide side);
    void sizeEdited(bool length);
    void sizeChanged(bool length);
    void redrawSketch();
    void applyOptions();
    bool savePageSettings();
    void confirm();
    void printDocument();
    void tellPrinter(const std::function<void()>& step);

    Printer& printer_;
    PageSettings& page_;
    const PageSettings opened_;
    Document document_;
    bool accepted_ = false;
    bool filling_ = false;
    QList<PaperEntry> papers_;
    // The printers installed when the window opened, and the papers of each one asked for.
    QStringList printers_;
    QHash<QString, QList<PrinterPaper>> paperLists_;

    QComboBox* printerBox_ = nullptr;
    QComboBox* paperBox_ = nullptr;
    QLineEdit* lengthBox_ = nullptr;
    QLineEdit* widthBox_ = nullptr;
    QComboBox* colourBox_ = nullptr;
    QComboBox* qualityBox_ = nullptr;
    QComboBox* binBox_ = nullptr;
    QComboBox* duplexBox_ = nullptr;
    QComboBox* copiesBox_ = nullptr;
    QLineEdit* marginBoxes_[4] = {};
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    PageSketch* sketch_ = nullptr;
    QWidget* sketchFrame_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* print_ = nullptr;
};
