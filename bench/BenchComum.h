#pragma once

// What every measuring program prints with its figures: the median of several runs
// and the machine's load, so that a figure is read next to how busy the machine was.
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

namespace velmora::bench {

inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The 1, 5 and 15 minute load averages.
inline QString carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

} // namespace velmora::bench
