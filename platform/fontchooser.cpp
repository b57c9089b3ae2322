#include "fontchooser.h"

#include "fontnames.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString SampleText = QStringLiteral("AaBbYyZz 汉字示例");
constexpr double LargestSize = 1638;

QString sizeText(double points) { return QLocale::c().toString(points, 'g', 6); }

QString currentText(const QListWidget& list) { return list.currentItem() ? list.currentItem()->text() : QString(); }

// Makes the row that reads the text current; false when there is none.
bool selectRow(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list.setCurrentItem(found.first());
    return true;
}

QListWidget* namedList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

FontChooser::FontChooser(const QFont& initial, QWidget* parent)
    : QDialog(parent), initialSize_(initial.pointSizeF()), initialBold_(initial.bold()),
      initialItalic_(initial.italic())
{
    setWindowTitle(QStringLiteral("字体"));
    families_ = namedList(QStringLiteral("families"), this);
    families_->addItems(installedFamilies());
    styles_ = namedList(QStringLiteral("styles"), this);
    size_ = new QLineEdit(this);
    size_->setObjectName(QStringLiteral("size"));
    auto* sizeValidator = new QDoubleValidator(0.5, LargestSize, 2, size_);
    sizeValidator->setLocale(QLocale::c());
    sizeValidator->setNotation(QDoubleValidator::StandardNotation);
    size_->setValidator(sizeValidator);
    sizes_ = namedList(QStringLiteral("sizes"), this);
    for (const int points : QFontDatabase::standardSizes())
        sizes_->addItem(QString::number(points));

    auto* effects = new QGroupBox(QStringLiteral("效果"), this);
    strikeOut_ = new QCheckBox(QStringLiteral("删除线(&K)"), effects);
    underline_ = new QCheckBox(QStringLiteral("下划线(&U)"), effects);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    auto* sampleBox = new QGroupBox(QStringLiteral("示例"), this);
    sample_ = new QLabel(SampleText, sampleBox);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(240, 60);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(buddyLabel(QStringLiteral("字体(&F):"), families_, this), 0, 0);
    layout->addWidget(buddyLabel(QStringLiteral("字形(&Y):"), styles_, this), 0, 1);
    layout->addWidget(buddyLabel(QStringLiteral("大小(&S):"), size_, this), 0, 2);
    layout->addWidget(families_, 1, 0, 2, 1);
    layout->addWidget(styles_, 1, 1, 2, 1);
    layout->addWidget(size_, 1, 2);
    layout->addWidget(sizes_, 2, 2);
    layout->addWidget(effects, 3, 0);
    layout->addWidget(sampleBox, 3, 1, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);

    connect(families_, &QListWidget::currentTextChanged, this, &FontChooser::showStyles);
    connect(styles_, &QListWidget::currentTextChanged, this, &FontChooser::showSample);
    connect(sizes_, &QListWidget::currentTextChanged, size_, &QLineEdit::setText);
    connect(size_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QSignalBlocker quiet(sizes_);
        if (!selectRow(*sizes_, text))
            sizes_->setCurrentItem(nullptr);
        showSample();
    });
    connect(strikeOut_, &QCheckBox::toggled, this, &FontChooser::showSample);
    connect(underline_, &QCheckBox::toggled, this, &FontChooser::showSample);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    strikeOut_->setChecked(initial.strikeOut());
    underline_->setChecked(initial.underline());
    size_->setText(sizeText(initialSize_ > 0 ? initialSize_ : QFont().pointSizeF()));
    // A name the fonts only answer to, such as "宋体", opens on the family it stands for.
    if (!selectRow(*families_, familyWithoutFoundry(initial.family())))
        selectRow(*families_, installedFamily(initial.family()));
}

// Only lists laid out at their size can bring their current rows to the middle: once shown.
void FontChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QListWidget* list : {families_, styles_, sizes_})
                if (list->currentItem())
                    list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
        },
        Qt::QueuedConnection);
}

// The style of the same name when the new family has one, else the one as bold and as slanted
// as the font shown.
void FontChooser::showStyles()
{
    const QString family = currentText(*families_);
    const QString previous = currentText(*styles_);
    const bool bold = styles_->currentItem() ? sample_->font().bold() : initialBold_;
    const bool italic = styles_->currentItem() ? sample_->font().italic() : initialItalic_;
    {
        const QSignalBlocker quiet(styles_);
        styles_->clear();
        styles_->addItems(QFontDatabase::styles(family));
        if (!selectRow(*styles_, previous)) {
            styles_->setCurrentRow(0);
            for (int row = 0; row < styles_->count(); ++row) {
                const QString style = styles_->item(row)->text();
                if (QFontDatabase::bold(family, style) == bold && QFontDatabase::italic(family, style) == italic) {
                    styles_->setCurrentRow(row);
                    break;
                }
            }
        }
    }
    showSample();
}

void FontChooser::showSample() { sample_->setFont(chosenFont()); }

QFont FontChooser::chosenFont() const
{
    const QString family = currentText(*families_);
    bool read = false;
    double points = QLocale::c().toDouble(size_->text().trimmed(), &read);
    if (!read || points <= 0)
        points = initialSize_ > 0 ? initialSize_ : QFont().pointSizeF();
    QFont font
        = styles_->currentItem() ? QFontDatabase::font(family, currentText(*styles_), qRound(points)) : QFont(family);
    font.setFamily(family);
    font.setPointSizeF(points);
    font.setStrikeOut(strikeOut_->isChecked());
    font.setUnderline(underline_->isChecked());
    return font;
}
