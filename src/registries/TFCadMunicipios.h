#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of municipalities, with their IBGE number.
class TFCadMunicipios : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadMunicipios(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
