#include "formattedletter.h"

#include "platform/richtextbox.h"

#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

void writeLetter(const QString& path)
{
    RichTextBox box;
    box.setText(QString(LetterText).replace(QChar(0xFFFC), QString()));
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
    box.setSelAlignment(ParagraphAlignment::Centre);
    box.setSelStart(int(LetterText.indexOf(u"办公室")));
    box.setSelLength(12);
    box.setSelAlignment(ParagraphAlignment::Right);
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    box.setSelStart(int(LetterText.indexOf(QChar(0xFFFC))));
    box.insertPicture(picture);
    ASSERT_EQ(box.Text(), LetterText);
    box.SaveFile(path, SaveType::Rtf);
}

std::string lookOf(const QTextDocument& document)
{
    QStringList look;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = QString::number(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask)) + u'|';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                line += QStringLiteral("[picture]");
            else
                line += (fragment.charFormat().fontWeight() >= QFont::Bold ? QStringLiteral("**") : QString())
                    + fragment.text();
        }
        look << line;
    }
    return look.join(u'\n').toStdString();
}
