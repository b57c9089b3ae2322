#pragma once
// Small file and failure helpers shared by the tests of the document control's files.

#include "conversion/apperror.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The failure a step fails with; nothing when it does not fail.
inline std::optional<Failure> errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const AppError& e) {
        return e.failure();
    }
    return std::nullopt;
}
