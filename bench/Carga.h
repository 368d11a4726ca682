#pragma once

#include <QFile>
#include <QString>

// The machine's load averages (1, 5 and 15 minutes), printed beside every figure:
// a figure taken on a busy machine means little without it.
inline QString cargaDaMaquina() {
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}
