#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of cheque situations.
class TFCadSitCheques : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadSitCheques(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
