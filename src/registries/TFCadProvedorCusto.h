#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of cost providers.
class TFCadProvedorCusto : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadProvedorCusto(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
