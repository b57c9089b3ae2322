#pragma once
#include <QByteArray>
#include <initializer_list>

// Bytes written as numbers, as the code tables give them: bytes({0xB0, 0xA1}).
inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}
