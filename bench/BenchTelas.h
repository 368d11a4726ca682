#pragma once

// What the measuring programs of screens share: message boxes counted instead of
// shown, and the times of a kind of run with their median and p95.
#include "ui/Messages.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace velmora::bench {

// No boxes in a measurement: a box (an empty result) is counted, not shown.
class SemCaixas : public MessageSink {
public:
    bool show(MessageKind, QWidget*, const QString&, const QString&, bool) override {
        ++vazias;
        return true;
    }
    int vazias = 0;
};

// Times of one kind of run, printed as median, p95 and maximum.
struct Medidas {
    std::vector<double> ms;
    void imprime(const char* nome) const {
        if (ms.empty()) return;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        auto pct = [&](double p) { return v[std::min(v.size() - 1, size_t(p * double(v.size())))]; };
        std::printf("%-36s runs %4zu  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", nome, v.size(),
                    pct(0.5), pct(0.95), v.back());
    }
};

} // namespace velmora::bench
