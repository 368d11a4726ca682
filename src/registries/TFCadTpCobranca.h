#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of collection types, each normal or by cheque (TIPO 0 or 1).
class TFCadTpCobranca : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadTpCobranca(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
