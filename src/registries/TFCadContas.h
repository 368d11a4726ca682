#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of cash-flow accounts (their balance belongs to the cash flow and is never written here).
class TFCadContas : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadContas(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
