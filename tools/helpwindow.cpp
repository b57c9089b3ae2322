#include "helpwindow.h"

#include "platform/windowplacement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QUrl ContentsPage(QStringLiteral("qrc:/help/index.html"));
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("墨舟帮助"));
    resize(560, 480);

    auto* contents = new QPushButton(QStringLiteral("目录"), this);
    auto* back = new QPushButton(QStringLiteral("后退"), this);
    auto* forward = new QPushButton(QStringLiteral("前进"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    auto* steps = new QHBoxLayout;
    steps->addWidget(contents);
    steps->addWidget(back);
    steps->addWidget(forward);
    steps->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addWidget(browser_);

    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    browser_->setSource(ContentsPage);
    WindowPlacement::keepOnScreen(*this);
}
