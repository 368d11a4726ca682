#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of cost centres.
class TFCadCentroCusto : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadCentroCusto(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
