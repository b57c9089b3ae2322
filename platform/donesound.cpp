#include "donesound.h"

#include "platform/sound.h"

#include <QFile>

const QByteArray& DoneSoundData()
{
    static const QByteArray data = [] {
        QFile file(QStringLiteral(":/sound/done.wav"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return data;
}

void PlayDoneSound()
{
    soundOutput().stop();
    soundOutput().play(DoneSoundData());
}
