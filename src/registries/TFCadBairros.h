#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of neighbourhoods.
class TFCadBairros : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadBairros(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
