#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of federal states: the key is the two-letter code the user types, with the state's IBGE
// number.
class TFCadUF : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadUF(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
