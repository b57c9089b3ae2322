// The file-list panel.
#include "app/form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

void Form1::createFileListPanel()
{
    Frame1 = new QFrame;
    Label1 = new QLabel(QStringLiteral("文 件 列 表"), Frame1);
    for (int i = 0; i < 2; ++i)
        List1[i] = new QListWidget(Frame1);
    Frame2 = new QFrame(Frame1);
    Check1 = new QCheckBox(QStringLiteral("列表项排序"), Frame2);
    Check2 = new QCheckBox(QStringLiteral("文件插入"), Frame2);
    Command1 = new QPushButton(QStringLiteral("加入列表项"), Frame2);
    Command4 = new QPushButton(QStringLiteral("删除列表项"), Frame2);
    Command5 = new QPushButton(QStringLiteral("全部清除"), Frame2);
    Command7 = new QPushButton(QStringLiteral("打开文件"), Frame2);
    Label3 = new QLabel;
    ActiveBar21->Bands(QStringLiteral("文件列表")).host(Frame1);
}

void Form1::Command1_Click() {}
void Form1::Check1_Click() {}
void Form1::Command4_Click() {}
void Form1::Command5_Click() {}
void Form1::Command7_Click() {}
void Form1::List1_DblClick(int) {}
void Form1::OpenListFile() {}
void Form1::List1_OLEDragDrop(int, const QMimeData*) {}
