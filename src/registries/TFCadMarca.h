#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of product brands; after a write the grid comes back on the brand written.
class TFCadMarca : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadMarca(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
