#pragma once
#include <QByteArray>

// The completion sound: a WAV image of the program's resources, read once.
const QByteArray& DoneSoundData();

// Cuts off a completion sound still playing and starts it again; returns at once.
void PlayDoneSound();
