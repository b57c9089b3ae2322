#include "findwindow.h"

#include "commands/asidework.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"
#include "commands/sessionstate.h"
#include "commands/tooltable.h"
#include "conversion/progress.h"
#include "conversion/textsearch.h"
#include "platform/aside.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "twipsrect.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextDocument>

namespace {

const QString NotFound = QStringLiteral("未找到匹配字符！");
const QString Notice = QStringLiteral("提示");

// The window's four operations go by the names of the tools that open it for them: each writes
// its name into the caption, the end-of-run messages carry it, and the two boxes are labelled
// with the find's and the replace's.
const QString FindName = toolName(ToolId::Find);
const QString FindAllName = toolName(ToolId::FindAll);
const QString ReplaceName = toolName(ToolId::Replace);
const QString ReplaceAllName = toolName(ToolId::ReplaceAll);

QString withLineBreaks(QString boxText) { return boxText.replace(LineBreakGlyph, QStringLiteral("\r\n")); }

QLabel* label(const QString& text, const QRect& place, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setGeometry(place);
    return label;
}

QPushButton* button(const QString& text, const QRect& place, const QString& name, QWidget* window)
{
    auto* button = new QPushButton(text, window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    giveButtonLook(*button);
    return button;
}

template <class Box>
Box* markBox(const QRect& place, const QString& name, QWidget* window)
{
    auto* box = new Box(window);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

} // namespace

FindWindow::FindWindow(CommandContext& context, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context), editor_(context.document().editor())
{
    setWindowTitle(QStringLiteral("查找--替换"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(0, 0, 4665, 2310).size());

    // In tab order.
    findBox_ = markBox<QLineEdit>(twipsRect(810, 180, 2475, 300), QStringLiteral("findBox"), this);
    onwardButton_ = markBox<QRadioButton>(twipsRect(2040, 1950, 175, 220), QStringLiteral("onwardButton"), this);
    fromTopButton_ = markBox<QRadioButton>(twipsRect(2040, 1605, 180, 200), QStringLiteral("fromTopButton"), this);
    matchCaseBox_ = markBox<QCheckBox>(twipsRect(300, 1950, 165, 195), QStringLiteral("matchCaseBox"), this);
    wholeWordBox_ = markBox<QCheckBox>(twipsRect(300, 1620, 165, 195), QStringLiteral("wholeWordBox"), this);
    replaceBox_ = markBox<QLineEdit>(twipsRect(810, 645, 2475, 300), QStringLiteral("replaceBox"), this);
    label(QStringLiteral("从头开始"), twipsRect(2310, 1590, 855, 195), this);
    label(QStringLiteral("向后查找"), twipsRect(2310, 1950, 855, 195), this);
    label(QStringLiteral("全字匹配"), twipsRect(570, 1590, 915, 315), this);
    label(QStringLiteral("区分大小写"), twipsRect(600, 1950, 945, 315), this);
    QLabel* findLabel = label(FindName, twipsRect(255, 285, 360, 180), this);
    findLabel->adjustSize();
    replaceLabel_ = label(ReplaceName, twipsRect(255, 720, 465, 255), this);
    replaceLabel_->setObjectName(QStringLiteral("replaceLabel"));
    QLabel* hint = label(QStringLiteral("  提示:若在查找或替换栏中回车，即为输入回车符，可查找或替换回车符。"),
                         twipsRect(360, 1080, 3135, 375), this);
    hint->setWordWrap(true);
    QPalette navy = hint->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    hint->setPalette(navy);
    findNextButton_
        = button(QStringLiteral("查找下一个"), twipsRect(3450, 180, 1080, 324), QStringLiteral("findNextButton"), this);
    QPushButton* closeButton
        = button(QStringLiteral("关   闭"), twipsRect(3450, 1860, 1080, 324), QStringLiteral("closeButton"), this);
    replaceAllButton_
        = button(ReplaceAllName, twipsRect(3450, 1350, 1080, 324), QStringLiteral("replaceAllButton"), this);
    replaceButton_
        = button(QStringLiteral("替    换"), twipsRect(3450, 960, 1080, 324), QStringLiteral("replaceButton"), this);
    findAllButton_ = button(FindAllName, twipsRect(3450, 570, 1080, 324), QStringLiteral("findAllButton"), this);
    fromTopButton_->setChecked(true);

    findBox_->installEventFilter(this);
    replaceBox_->installEventFilter(this);
    connect(findBox_, &QLineEdit::textChanged, this, &FindWindow::findBoxChanged);
    connect(replaceBox_, &QLineEdit::textChanged, this, &FindWindow::replaceBoxChanged);
    connect(wholeWordBox_, &QCheckBox::toggled, this, &FindWindow::optionBoxChanged);
    connect(matchCaseBox_, &QCheckBox::toggled, this, &FindWindow::optionBoxChanged);
    connect(fromTopButton_, &QRadioButton::clicked, this, &FindWindow::searchPlaceChosen);
    connect(onwardButton_, &QRadioButton::clicked, this, &FindWindow::searchPlaceChosen);
    connect(findNextButton_, &QPushButton::clicked, this, &FindWindow::findNext);
    connect(findAllButton_, &QPushButton::clicked, this, &FindWindow::findAll);
    connect(replaceButton_, &QPushButton::clicked, this, &FindWindow::replaceNext);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        matchCount_ = 0;
        close();
    });

    load();
    // Where the window manager puts new windows, on the screen.
    WindowPlacement::keepOnScreen(*this);
}

void FindWindow::load()
{
    findText_.clear();
    replaceText_.clear();
    for (QPushButton* b : {findNextButton_, findAllButton_, replaceButton_, replaceAllButton_})
        b->setEnabled(false);
    // Setting the boxes runs their change handlers, which write the remembered texts back.
    const QString findText = context_.session().find.findText;
    const QString replaceText = context_.session().find.replaceText;
    findBox_->setText(findText);
    replaceBox_->setText(replaceText);
    findBox_->setFocus();
    matchCount_ = 0;
    if (fromTopButton_->isChecked())
        editor_.setSelStart(0);
}

void FindWindow::setUp(FindMode mode)
{
    const bool replacing = mode != FindMode::Find;
    setWindowTitle(FindName + u'—' + (replacing ? ReplaceName : FindAllName));
    if (mode == FindMode::ReplaceAll)
        replaceAllButton_->setEnabled(true);
    if (replacing)
        replaceButton_->setEnabled(true);
    replaceLabel_->setVisible(replacing);
    replaceBox_->setVisible(replacing);
}

void FindWindow::findBoxChanged(const QString& text)
{
    context_.session().find.findText = text;
    findText_ = withLineBreaks(text);
    for (QPushButton* b : {findNextButton_, findAllButton_, replaceButton_})
        b->setEnabled(!text.isEmpty());
}

void FindWindow::replaceBoxChanged(const QString& text)
{
    context_.session().find.replaceText = text;
    replaceText_ = withLineBreaks(text);
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == findBox_ || watched == replaceBox_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QLineEdit*>(watched)->insert(QString(LineBreakGlyph));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindWindow::optionBoxChanged()
{
    const bool wholeWord = wholeWordBox_->isChecked();
    const bool matchCase = matchCaseBox_->isChecked();
    QTextDocument::FindFlags& flags = context_.session().find.flags;
    flags = {};
    flags.setFlag(QTextDocument::FindWholeWords, wholeWord);
    flags.setFlag(QTextDocument::FindCaseSensitively, matchCase);
}

void FindWindow::searchPlaceChosen()
{
    if (!fromTopButton_->isChecked())
        return;
    matchCount_ = 0;
    editor_.setSelStart(0);
}

void FindWindow::searchOnward()
{
    const bool withOptions = wholeWordBox_->isChecked() || matchCaseBox_->isChecked();
    editor_.Find(findTextCopy_, -1, editor_.TextLength(),
                 withOptions ? context_.session().find.flags : QTextDocument::FindFlags());
}

Qt::CaseSensitivity FindWindow::comparison() const
{
    return matchCaseBox_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool FindWindow::selectionIsCurrentMatch() const
{
    return editor_.SelLength() != 0 && editor_.SelText().compare(findTextCopy_, comparison()) == 0;
}

void FindWindow::findNext()
{
    setWindowTitle(FindName);
    findTextCopy_ = findText_;
    if (findTextCopy_.isEmpty())
        return;
    if (selectionIsCurrentMatch())
        ++matchCount_;
    editor_.setSelStart(editor_.SelStart() + editor_.SelLength());
    searchOnward();
    if (editor_.SelLength() != 0) {
        mark(editor_.SelStart(), editor_.SelLength(), Mark::Found);
        return;
    }
    if (matchCount_ == 0)
        MsgBox(NotFound, MsgBoxStyle::Exclamation, Notice);
    else
        MsgBox(QStringLiteral("查找完毕，共找到%1处").arg(matchCount_), MsgBoxStyle::Exclamation, FindName);
    matchCount_ = 0;
    if (fromTopButton_->isChecked())
        editor_.setSelStart(0);
}

// Every match is marked at once, searched in the text, not selected one after the other: the
// selection moves once, to the end of the last match, and as no edit of the user's.
void FindWindow::findAll()
{
    setWindowTitle(FindAllName);
    findTextCopy_ = findText_;
    matchCount_ = 0;
    if (findTextCopy_.isEmpty())
        return;
    const bool withOptions = wholeWordBox_->isChecked() || matchCaseBox_->isChecked();
    const auto search = [text = editor_.Text(), what = findTextCopy_,
                         rule = searchRuleOf(withOptions ? context_.session().find.flags : QTextDocument::FindFlags())](
                            ProgressStrip& strip) {
        const QList<qsizetype> found = FindEveryMatch(text, what, rule, strip);
        return std::vector<int>(found.cbegin(), found.cend());
    };
    ProgressStrip& strip = context_.bands().progress();
    strip.show();
    strip.setFill(0);
    const std::vector<int> starts = RunEngine(editor_.TextLength(), strip, search, WorkRate::Search);
    const int length = int(findTextCopy_.size());
    editor_.markText(starts, length, markLook(Mark::Found));
    matchCount_ = int(starts.size());
    editor_.setSelStart(starts.empty() ? 0 : starts.back() + length);
    if (matchCount_ == 0)
        MsgBox(NotFound, MsgBoxStyle::Exclamation, Notice);
    else
        MsgBox(QStringLiteral("查找结束，共找到%1处").arg(matchCount_), MsgBoxStyle::Exclamation, Notice);
    matchCount_ = 0;
}

void FindWindow::replaceNext()
{
    setWindowTitle(ReplaceName);
    replaceLabel_->setVisible(true);
    replaceBox_->setVisible(true);
    replaceAllButton_->setEnabled(true);
    replaceTextCopy_ = replaceText_;
    findTextCopy_ = findText_;
    if (findTextCopy_.isEmpty())
        return;
    if (selectionIsCurrentMatch()) {
        const int from = editor_.SelStart();
        editor_.setSelText(replaceTextCopy_);
        mark(from, int(replaceTextCopy_.size()), Mark::Replaced);
        ++matchCount_;
    }
    editor_.setSelStart(editor_.SelStart() + editor_.SelLength());
    searchOnward();
    if (editor_.SelLength() != 0) {
        mark(editor_.SelStart(), editor_.SelLength(), Mark::Replaced);
        return;
    }
    const QString title = ReplaceName;
    if (matchCount_ == 0)
        MsgBox(NotFound, MsgBoxStyle::OKOnly, title);
    else
        MsgBox(QStringLiteral("替换完毕，共找到%1处").arg(matchCount_), MsgBoxStyle::OKOnly, title);
    matchCount_ = 0;
    if (fromTopButton_->isChecked())
        editor_.setSelStart(0);
}

void FindWindow::replaceAll()
{
    setWindowTitle(ReplaceAllName);
    findTextCopy_ = findText_;
    replaceTextCopy_ = replaceText_;
    if (findTextCopy_.isEmpty())
        return;
    Document& document = context_.document();
    const QString before = editor_.Text();
    document.restoreBuffer().saveWhole(before);
    document.restoreBuffer().keepFormatsFrom(editor_);
    // The same rules as the search: whole words when 全字匹配 is ticked, letter case when
    // 区分大小写 is.
    const SearchRule rule{comparison(), wholeWordBox_->isChecked()};
    ProgressStrip& strip = context_.bands().progress();
    strip.show();
    strip.setFill(0);
    const ReplacedText replaced = ReplaceEveryMatch(before, findTextCopy_, replaceTextCopy_, rule, strip);
    if (replaced.count == 0) {
        MsgBox(NotFound, MsgBoxStyle::Exclamation, Notice);
        return;
    }
    // The marks belong to the text being replaced.
    editor_.clearMarks();
    // The replacement and its answer are one step of the undo history; the text before,
    // formats and pictures included, waits for the answer.
    document.beginCommand();
    const auto ended = qScopeGuard([&] { document.endCommand(); });
    const int kept = editor_.replacedContentCount();
    editor_.rewriteText(replaced.text);
    if (MsgBox(QStringLiteral("全部替换完毕！确认吗？"), MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, Notice)
        == MsgBoxResult::No) {
        if (editor_.replacedContentCount() > kept)
            editor_.putBackSince(kept);
        else
            editor_.rewriteText(before);
    }
    context_.bands().paperModes().cancel();
}

QTextCharFormat FindWindow::markLook(Mark kind)
{
    QTextCharFormat look;
    look.setForeground(kind == Mark::Found ? QColor(0, 0, 255) : QColor(255, 0, 0));
    look.setBackground(QColor(255, 250, 200));
    return look;
}

void FindWindow::mark(int start, int length, Mark kind) { editor_.markText({start}, length, markLook(kind)); }

void FindWindow::closeEvent(QCloseEvent* event)
{
    editor_.clearMarks();
    QWidget::closeEvent(event);
}

void FindWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
