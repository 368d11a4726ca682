#pragma once

// Small helpers of tests that compare files byte for byte and drive dialogs by object
// name.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmora::test {

// The file's bytes; "<ausente>" when it cannot be read, so a missing file fails a
// comparison with its expected bytes instead of matching an empty expectation.
QByteArray lerArquivo(const QString& path);
// Writes the bytes, failing the test when it cannot.
void gravaArquivo(const QString& path, const QByteArray& bytes);
// The two folders hold the same files with the same bytes (diff -r).
bool pastasIguais(const QString& a, const QString& b);

// The child of that class and object name; fails the test when there is none.
template <class T> T* filho(QWidget& pai, const char* nome) {
    T* c = pai.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

} // namespace velmora::test
