#pragma once
// The main window: the document, its bands, ruler, file-list panel and status band, and the
// procedures that run in it. One instance for the life of the program (Form1::instance()).

#include "app/progressstrip.h"
#include "app/undo.h"
#include "platform/activebar.h"
#include "platform/commondialog.h"
#include "platform/richtextbox.h"

#include <QList>
#include <QMainWindow>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QScrollBar;
class QTimer;
class Ruler;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // The window's single instance (the last one created).
    static Form1* instance();

    // Shows the window; the first time runs Form_Initialize, Form_Load, Form_Resize and
    // Form_Activate in this order.
    void Show();

    // ---- Controls ----------------------------------------------------------------------------
    ActiveBar* ActiveBar21 = nullptr;
    RichTextBox* RichTextBox1 = nullptr;
    RichTextBox* RichTextBox2 = nullptr; // hidden scratch box
    QLabel* Label2 = nullptr;            // backdrop behind the document
    QLabel* Label3 = nullptr;            // backdrop over band 文件列表
    QWidget* Picture1 = nullptr;         // ruler holder
    Ruler* picRuler = nullptr;
    std::array<QWidget*, 2> Picture3{};  // margin-marker holders: left, right
    std::array<QLabel*, 4> Image1{};     // markers: 0 and 3 in Picture3(0), 1 and 2 in Picture3(1)
    QWidget* Picture6 = nullptr;         // guide line while a marker is pressed
    QScrollBar* hscPreview = nullptr;
    QFrame* Picture4 = nullptr;          // progress strip frame
    QWidget* Image2 = nullptr;           // progress strip fill
    QFrame* Frame1 = nullptr;            // file-list panel
    QLabel* Label1 = nullptr;
    std::array<QListWidget*, 2> List1{}; // 0 in adding order, 1 sorted
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command7 = nullptr;
    QFrame* Frame2 = nullptr;
    QTimer* Timer1 = nullptr;
    CommonDialog CommonDialog1;

    // ---- Document state -----------------------------------------------------------------------
    QString CurrentFile;
    QString LastDialogFile;
    int ChangeCount = 0;
    bool UndoRecording = false;
    QList<::Undo> UndoList;
    QList<::Undo> RedoList;
    std::array<int, 8> BarState{};
    // The text as last loaded or saved: the document also counts as changed when its text differs.
    QString SavedDocumentText;
    // How often 批量拖放 ran since start-up.
    int BatchDropCount = 0;

    // ---- Start-up and shut-down -----------------------------------------------------------------
    void Form_Initialize();
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Unload(bool& Cancel);
    void ReadRecentFileList();
    void ReadBarState();
    bool DocumentChanged() const;
    void setCaption(const QString& documentName);

    // ---- Document area, ruler, bands (layout) ---------------------------------------------------
    void ArrangeDocumentArea();
    void ArrangeFileListPanel();
    void ActiveBar21_BandOpen(const Band& band);
    void ActiveBar21_BandClose(const Band& band);
    void ActiveBar21_Event33();
    void Timer1_Timer();
    void hscPreview_Change();
    void Image1_MouseDown(int index);
    void Image1_MouseMove(int index);
    void Image1_MouseUp(int index);
    QString ListBandWidth;
    // Puts the editor at minus the scroll position, as wide as a paper-size mode makes it, else
    // as wide as the client area; runs again whenever anything else moves or sizes the editor.
    void placeDocument();
    // Placement steps shared by the load and the layout procedures.
    void placeBackdrop();
    void placeRulerHolder();
    void placeScrollBarAndProgressStrip();
    // The progress strip as the long operations see it.
    WindowProgressStrip& progressStrip();

    // ---- Editing and format helpers ------------------------------------------------------------
    void EditCut();
    void EditCopy();
    void EditPaste();
    void ToggleBold();
    void ToggleItalic();
    void ToggleStrikeThru();
    void ToggleUnderline();
    void SetParagraphAlignment(int n);
    void SelectAll();
    void FillFontLists();
    void UpdateEditMenuState();
    void RichTextBox1_MouseDown(int button, int shift, float x, float y);
    void RichTextBox1_Click();
    void ActiveBar21_ComboSelChange(const Tool& tool);
    void ActiveBar21_TextChange(const Tool& tool);

    // ---- Undo and redo -------------------------------------------------------------------------
    void RichTextBox1_SelChange();
    void Undo();
    void Redo();
    static QString Change(const QString& a, const QString& b, int pos);
    void UpdateUndoRedoButtons();

    // ---- Saving, inserting, dropping, links ------------------------------------------------------
    // Both report whether the file was written; a cancelled dialog or a failed save is false.
    bool SaveDocumentAs();
    bool SaveSelectionAs();
    void InsertFile();
    void InsertPicture();
    void RichTextBox1_OLEDragOver(const QMimeData* data, int* effect);
    void RichTextBox1_OLEDragDrop(const QMimeData* data);
    void OpenMailLink();
    void OpenHomePageLink();

    // ---- File-list panel -------------------------------------------------------------------------
    void Command1_Click();
    void Check1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void List1_DblClick(int index);
    void OpenListFile();
    void List1_OLEDragDrop(int index, const QMimeData* data);

    // ---- Commands --------------------------------------------------------------------------------
    void ActiveBar21_ToolClick(const Tool& tool);
    // Runs the command of a tool name, as a click on that tool does; an unknown name does nothing.
    void RunCommand(const QString& toolName);
    // The status panes.
    void ClearEncodingPane();
    QString EncodingPane() const;
    void setEncodingPane(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createDocumentArea();
    void createFileListPanel();
    bool loaded_ = false;
    bool activatedOnce_ = false;
    bool commandRunning_ = false;
    std::unique_ptr<WindowProgressStrip> strip_;
};
